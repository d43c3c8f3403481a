/*
 * Writes messages to a canvas line by line, scrolling when the next line would not fit. Each piece
 * is measured, given room, drawn and then kept as text, with the next line's top carried from call
 * to call.
 */
#include "ui/log_panel.h"

#include <algorithm>
#include <cstddef>

namespace quorvel::ui {

std::vector<Text> splitLogLines(const Text& text) {
    std::vector<Text> pieces(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one break; LF CR is two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

void LogPanel::writeLine(const Text& text) {
    for (const Text& piece : splitLogLines(text)) {
        // An empty piece is measured as "W" so that a blank line still takes up a line's height.
        const int h = toolkit_.textHeight(canvas_, piece.empty() ? Text("W") : piece);
        const int bottom = toolkit_.height(canvas_);
        if (nextLineTop_ + h > bottom) {
            // With bottom 100, height 12 and the next top at 98, the scroll is 12 and the line
            // goes to 86, leaving 2 pixels below it.
            const int s = nextLineTop_ + h + 2 - bottom;
            toolkit_.scrollUp(canvas_, s);
            // The uncovered strip; a scroll past the whole height uncovers
            // all of it.
            const int strip = std::min(s, bottom);
            toolkit_.fillStrip(canvas_, bottom - strip, strip);
            nextLineTop_ = bottom - 2 - h;
        }
        if (!piece.empty()) toolkit_.drawText(canvas_, 0, nextLineTop_, piece);
        nextLineTop_ += h + 2;
        lines_.push_back(piece);
        if (lines_.size() > kKeptLines) lines_.pop_front();
    }
}

Text LogPanel::text() const {
    std::size_t size = 0;
    for (const Text& line : lines_) size += line.size() + 1;
    Text joined;
    joined.reserve(size);
    for (const Text& line : lines_) {
        joined += line;
        joined += '\n';
    }
    return joined;
}

}  // namespace quorvel::ui
