#pragma once
// What a command prints: its standard output and error as bytes, with the
// GBK texts turned into the console's encoding by the function the entry
// hands in (platform::consoleText; the tests pass their own).

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "convert/text.h"

namespace quorvel::cli {

class Console {
public:
    using Encoder = std::function<std::string(const Text&)>;
    explicit Console(Encoder encode) : encode_(std::move(encode)) {}

    // Appends the GBK text `gbk` and a line end to standard output.
    void line(const Text& gbk) { out_ += encode_(gbk) + '\n'; }
    // Appends the GBK text `gbk` and a line end to standard error.
    void errorLine(const Text& gbk) { err_ += encode_(gbk) + '\n'; }
    // Appends `bytes` to standard output as they are (JSON, already UTF-8).
    void raw(std::string_view bytes) { out_ += bytes; }

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    Encoder encode_;
    std::string out_;
    std::string err_;
};

}  // namespace quorvel::cli
