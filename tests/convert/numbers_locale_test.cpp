// The number texts must not follow the process locale: the window toolkit
// sets it from the environment, and de_DE writes 3,7 for 3.7.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "convert/numbers.h"
#include "convert/radix.h"

namespace quorvel::convert {
namespace {

class DecimalCommaLocale : public testing::Test {
protected:
    void SetUp() override {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current != nullptr ? current : "C";
        // The set-up script generates this locale; without it the test
        // proves nothing. Windows names it in its own way.
        bool set = false;
        for (const char* name : {"de_DE.UTF-8", "German_Germany.1252", "de-DE"}) {
            if (!set) set = std::setlocale(LC_ALL, name) != nullptr;
        }
        ASSERT_TRUE(set) << "de_DE.UTF-8 is missing: run scripts/setup.sh";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(DecimalCommaLocale, ReadsAndWritesWithADecimalPoint) {
    EXPECT_EQ(textToNumber("3.7"), 3.7);
    EXPECT_EQ(textToNumber("3,7"), 3.0);
    EXPECT_EQ(textToNumber("1.5e3"), 1500.0);
    EXPECT_EQ(realToText(2.0), "2");
    EXPECT_EQ(realToText(2.5), "2.5");
    EXPECT_EQ(realToText(1e20), "1e+20");
    EXPECT_EQ(intToText(-1234567), "-1234567");
    EXPECT_EQ(floorToInt(textToNumber("2.9999999999999")), 3);
    EXPECT_EQ(parseLocation("0x1A2Bh").offset, 6699);
    std::string text = "1a2b";
    EXPECT_EQ(convertRadix(text, 16, 10), "6699");
    EXPECT_EQ(positionToHex(6699), "1A2B");
}

}  // namespace
}  // namespace quorvel::convert
