#pragma once
// A small JSON writer for the command line's --json output: objects,
// arrays, strings (escaped), integers and booleans, on one line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cli {

// Returns `utf8` as a JSON string literal, quotes included: '"' and '\'
// escaped, control characters below U+0020 as \n, \t, ... or \u00XX.
// Expects well-formed UTF-8 (bytes of 0x80 and above pass unchanged).
std::string jsonString(std::string_view utf8);

// Builds one JSON value. Calls must nest properly (a key before each
// member of an object); the writer adds the commas and colons.
class JsonWriter {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The name of the next member of the object being written.
    void key(std::string_view utf8);
    void string(std::string_view utf8);
    void number(std::int64_t value);
    void boolean(bool value);
    void null();

    // Returns what has been written.
    const std::string& text() const { return out_; }

private:
    void open(char bracket);
    void close(char bracket);
    void beforeValue();

    std::string out_;
    std::vector<bool> firstInLevel_;
    bool afterKey_ = false;
};

}  // namespace quorvel::cli
