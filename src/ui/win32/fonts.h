#pragma once
// The fonts the window draws in. Controls use the system's GUI font; where
// its face has no Chinese glyphs (an English Windows, Wine) a face of the
// same height that has them stands in, so Chinese draws as Chinese on every
// locale. The path box has a 14-pixel GB2312 font of its own.

#include <windows.h>

#include <string>

namespace quorvel::ui::win32 {

// The fonts of one window, deleted with it.
class Fonts {
public:
    // Makes the fonts for a screen of `dpi` dots per inch (96: 100 %).
    explicit Fonts(int dpi);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The controls' font: the system's GUI font, or a CJK face at its height.
    HFONT controls() const { return controls_; }
    // The path box's font.
    HFONT pathBox() const { return pathBox_; }
    // The face the controls' font uses.
    const std::wstring& controlsFace() const { return controlsFace_; }

private:
    HFONT controls_ = nullptr;
    HFONT pathBox_ = nullptr;
    std::wstring controlsFace_;
};

// True when `font` has a glyph of its own for every character of `sample`.
bool hasGlyphs(HFONT font, const std::wstring& sample);

// Returns a face that has the Chinese characters (GB2312_CHARSET): a known
// one when installed, else the first the system lists; empty when none.
std::wstring chineseFace();

}  // namespace quorvel::ui::win32
