/*
 * Picks and creates the window's two fonts, making sure Chinese text can be drawn where a suitable
 * face exists. The constructor starts from the stock GUI font, tests it with hasGlyphs and, if
 * that fails, rebuilds it with the face from chineseFace. That search tries known names in order
 * through listedFace, then takes whatever GDI lists first. The path box font uses the same found
 * face whether or not the GUI font passed.
 */
#include "ui/win32/fonts.h"

#include <cwchar>

namespace quorvel::ui::win32 {
namespace {

// Characters every caption of the form uses: 参数设置 and 打开.
constexpr wchar_t kChineseSample[] = L"\u53C2\u6570\u8BBE\u7F6E\u6253\u5F00";
constexpr int kPathBoxPixels = 14;

// Collects the first face name listed, skipping the vertical "@" faces.
int CALLBACK firstFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
    auto* face = reinterpret_cast<std::wstring*>(found);
    // Returning 1 moves on to the next face and 0 ends the enumeration. If nothing but "@" faces
    // turn up, the caller's string stays empty.
    if (font->lfFaceName[0] == L'@') return 1;
    *face = font->lfFaceName;
    return 0;
}

// Returns the first GB2312 face named `name` ("" for any face).
std::wstring listedFace(const wchar_t* name) {
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    // The structure starts zeroed and at most 31 characters are copied, so the name stays
    // null-terminated.
    wcsncpy(wanted.lfFaceName, name, LF_FACESIZE - 1);
    std::wstring face;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, firstFace, reinterpret_cast<LPARAM>(&face), 0);
    ReleaseDC(nullptr, screen);
    return face;
}

}  // namespace

bool hasGlyphs(HFONT font, const std::wstring& sample) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring indices(sample.size(), L'\0');
    // A wchar_t is 16 bits on Windows, so the string doubles as the WORD array. The flag makes
    // missing glyphs come back as 0xFFFF, the value tested below.
    const DWORD done = GetGlyphIndicesW(dc, sample.c_str(), static_cast<int>(sample.size()),
                                        reinterpret_cast<WORD*>(indices.data()), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    DeleteDC(dc);
    if (done == GDI_ERROR) return false;
    for (wchar_t index : indices) {
        if (static_cast<WORD>(index) == 0xFFFF) return false;
    }
    return true;
}

std::wstring chineseFace() {
    for (const wchar_t* known : {L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun", L"NSimSun",
                                 L"WenQuanYi Micro Hei", L"Noto Sans CJK SC"}) {
        std::wstring face = listedFace(known);
        if (!face.empty()) return face;
    }
    return listedFace(L"");
}

Fonts::Fonts(int dpi) {
    LOGFONTW gui{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    controls_ = CreateFontIndirectW(&gui);
    controlsFace_ = gui.lfFaceName;
    const std::wstring chinese = chineseFace();
    if (!hasGlyphs(controls_, kChineseSample) && !chinese.empty()) {
        // Same height, a face with the glyphs.
        DeleteObject(controls_);
        wcsncpy(gui.lfFaceName, chinese.c_str(), LF_FACESIZE - 1);
        gui.lfFaceName[LF_FACESIZE - 1] = L'\0';
        gui.lfCharSet = GB2312_CHARSET;
        controls_ = CreateFontIndirectW(&gui);
        controlsFace_ = chinese;
    }
    // A negative height asks for character height instead of cell height. At 96 dpi this gives 14
    // pixels, at 144 dpi 21.
    pathBox_ = CreateFontW(-MulDiv(kPathBoxPixels, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, chinese.empty() ? L"" : chinese.c_str());
}

Fonts::~Fonts() {
    if (controls_ != nullptr) DeleteObject(controls_);
    if (pathBox_ != nullptr) DeleteObject(pathBox_);
}

}  // namespace quorvel::ui::win32
