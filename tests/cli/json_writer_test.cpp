#include "cli/json_writer.h"

#include <gtest/gtest.h>

namespace quorvel::cli {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndControls) {
    EXPECT_EQ(jsonString("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(jsonString("\n\r\t\b\f"), R"("\n\r\t\b\f")");
    EXPECT_EQ(jsonString(std::string("\x01\x1F\0", 3)), R"("\u0001\u001f\u0000")");
    EXPECT_EQ(jsonString("定位 /"), "\"定位 /\"");
}

TEST(JsonWriter, NestsWithCommasAndColons) {
    JsonWriter json;
    json.beginObject();
    json.key("a");
    json.beginArray();
    json.number(1);
    json.number(-2);
    json.beginObject();
    json.endObject();
    json.endArray();
    json.key("b");
    json.boolean(true);
    json.key("c");
    json.null();
    json.key("d");
    json.string("x");
    json.endObject();
    EXPECT_EQ(json.text(), R"({"a":[1,-2,{}],"b":true,"c":null,"d":"x"})");
}

}  // namespace
}  // namespace quorvel::cli
