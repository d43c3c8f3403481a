/*
 * Keeps the log's picture in a memory DC whose bitmap is changed both by GDI calls and directly
 * through bits_, and copies it to the window on WM_PAINT. Each drawing method first calls
 * syncSize, then changes the bitmap and invalidates the window. Text is drawn without a
 * background, so a reused row needs fillStrip before drawLine; on a full canvas the order is
 * scrollUp, fillStrip, drawLine. Window messages reach the canvas through the pointer kept in the
 * window's user data.
 */
#include "ui/win32/log_canvas.h"

#include <algorithm>
#include <cstring>

namespace quorvel::ui::win32 {

const wchar_t* LogCanvas::windowClass() {
    static const wchar_t kName[] = L"QuorvelLogCanvas";
    static const bool registered = [] {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = &LogCanvas::procedure;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        cls.lpszClassName = kName;
        return RegisterClassExW(&cls) != 0;
    }();
    (void)registered;
    return kName;
}

LogCanvas::LogCanvas(HWND window, HFONT font) : window_(window), font_(font) {
    dc_ = CreateCompatibleDC(nullptr);
    oldFont_ = SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
    // From here on procedure can reach this canvas, so the DC is made and set up first: syncSize
    // and paint both use it.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    syncSize();
}

LogCanvas::~LogCanvas() {
    // Clearing the pointer first sends later messages to the default handling instead of a canvas
    // being torn down.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    // GDI objects must be out of the DC before they are deleted. The font is only deselected, as
    // the caller owns it.
    SelectObject(dc_, oldFont_);
    if (bitmap_ != nullptr) {
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
}

void LogCanvas::syncSize() {
    RECT client{};
    GetClientRect(window_, &client);
    const int width = std::max(0L, client.right - client.left);
    const int height = std::max(0L, client.bottom - client.top);
    // Drawing calls come through here each time, so an unchanged size returns before anything is
    // allocated.
    if (bitmap_ != nullptr && width == width_ && height == height_) return;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // A DIB section cannot have a zero side, so an empty client area still gets one pixel. Row
    // offsets therefore use max(width, 1), while width_ keeps the real size.
    info.bmiHeader.biWidth = std::max(width, 1);
    info.bmiHeader.biHeight = -std::max(height, 1);  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure the old bitmap and its recorded size stay in use together.
    if (made == nullptr) return;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // DIB pixels are 0x00RRGGBB.
    const COLORREF face = background();
    // COLORREF holds red in the low byte and the DIB holds blue there, so the two are swapped:
    // RGB(1, 2, 3) is 0x00030201 and becomes 0x00010203.
    const std::uint32_t fill = static_cast<std::uint32_t>(GetRValue(face)) << 16 |
                               static_cast<std::uint32_t>(GetGValue(face)) << 8 | GetBValue(face);
    std::fill(pixels, pixels + static_cast<std::size_t>(std::max(width, 1)) * std::max(height, 1), fill);
    // Old and new rows differ in length, so they are copied one at a time. Growing from 100 to 150
    // pixels wide copies 100 and leaves 50 of background.
    if (bits_ != nullptr) {
        const int rows = std::min(height, height_);
        const int columns = std::min(width, width_);
        for (int y = 0; y < rows; ++y) {
            std::memcpy(pixels + static_cast<std::size_t>(y) * std::max(width, 1),
                        bits_ + static_cast<std::size_t>(y) * std::max(width_, 1),
                        static_cast<std::size_t>(columns) * sizeof(std::uint32_t));
        }
    }
    // The old bitmap must be deselected before it can be deleted; the DC's original one then goes
    // back into oldBitmap_ when the new one is selected.
    if (bitmap_ != nullptr) {
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
    }
    bitmap_ = made;
    oldBitmap_ = SelectObject(dc_, bitmap_);
    bits_ = pixels;
    width_ = width;
    height_ = height;
}

int LogCanvas::lineHeight(const std::wstring& text) const {
    // An empty text measures as a space: the height is the font's either way.
    const std::wstring measured = text.empty() ? std::wstring(L" ") : text;
    SIZE size{};
    GetTextExtentPoint32W(dc_, measured.c_str(), static_cast<int>(measured.size()), &size);
    return size.cy;
}

void LogCanvas::scrollUp(int pixels) {
    syncSize();
    // A shift of the full height or more leaves the bitmap untouched, which also keeps the row
    // count below positive.
    if (pixels <= 0 || pixels >= height_ || bits_ == nullptr) return;
    // GDI may still hold queued drawing; it has to land before the pixels are touched directly.
    GdiFlush();
    const auto rowPixels = static_cast<std::size_t>(std::max(width_, 1));
    // Source and target overlap, hence memmove. With 100 rows and a shift of 16, rows 16 to 99
    // move to 0 to 83, and rows 84 to 99 keep their old content.
    std::memmove(bits_, bits_ + static_cast<std::size_t>(pixels) * rowPixels,
                 static_cast<std::size_t>(height_ - pixels) * rowPixels * sizeof(std::uint32_t));
    InvalidateRect(window_, nullptr, FALSE);
}

void LogCanvas::fillStrip(int top, int height) {
    syncSize();
    if (height <= 0 || bitmap_ == nullptr) return;
    RECT strip{0, top, width_, top + height};
    // This brush belongs to the system and must not be deleted; its colour is the one background()
    // returns.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc_, &strip, face);
    GdiFlush();
    InvalidateRect(window_, &strip, FALSE);
}

void LogCanvas::drawLine(int x, int y, const std::wstring& text) {
    syncSize();
    if (bitmap_ == nullptr) return;
    TextOutW(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    InvalidateRect(window_, nullptr, FALSE);
}

COLORREF LogCanvas::pixel(int x, int y) const {
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return RGB(0, 0, 0);
    GdiFlush();
    const std::uint32_t p = bits_[static_cast<std::size_t>(y) * std::max(width_, 1) + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void LogCanvas::paint() {
    syncSize();
    PAINTSTRUCT ps{};
    HDC screen = BeginPaint(window_, &ps);
    const RECT& r = ps.rcPaint;
    // Just the invalid rectangle is copied, at the same coordinates in both DCs, since bitmap and
    // client area share their origin.
    BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, dc_, r.left, r.top, SRCCOPY);
    EndPaint(window_, &ps);
}

LRESULT CALLBACK LogCanvas::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer is null before the constructor stores it and after the destructor clears it, so
    // messages sent during window creation get default handling.
    auto* canvas = reinterpret_cast<LogCanvas*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (canvas != nullptr) {
        switch (message) {
            case WM_ERASEBKGND: return 1;  // the bitmap covers every pixel
            case WM_SIZE: canvas->syncSize(); break;
            case WM_PAINT: canvas->paint(); return 0;
            // A click gives the log panel the focus, for Ctrl+C.
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN: SetFocus(window); break;
            default: break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quorvel::ui::win32
