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

    // Shows the GBK text `gbk` as the progress line at once, in place of
    // the one before, where the entry can (a terminal); an empty text
    // clears it. Not part of the output.
    void progress(const Text& gbk) {
        if (showProgress_) showProgress_(gbk);
    }
    // Sets how the entry shows a progress line; without one, nothing is shown.
    void setProgressShower(std::function<void(const Text&)> show) { showProgress_ = std::move(show); }

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    Encoder encode_;
    std::function<void(const Text&)> showProgress_;
    std::string out_;
    std::string err_;
};

}  // namespace quorvel::cli
