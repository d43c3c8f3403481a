#include "ui/win32/question.h"

#include <algorithm>
#include <vector>

namespace quorvel::ui::win32 {
namespace {

// In the layer's pixels: the box's margin, the gap between the icon and
// the question and between the buttons, a button's least size and the room
// beside its text, and the width past which the question wraps.
constexpr int kMargin = 12;
constexpr int kGap = 10;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonPadding = 10;
constexpr int kWidestQuestion = 420;

constexpr int kIconId = 100;
constexpr int kQuestionId = 101;
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
constexpr UINT kQuestionFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// The box's template in memory: the box, then its controls, each at a
// DWORD boundary; no menu, the dialog class, texts set when it opens.
class Template {
public:
    explicit Template(WORD controls) {
        DLGTEMPLATE box{};
        box.style = kBoxStyle;
        box.cdit = controls;
        put(&box, sizeof box);
        words_.insert(words_.end(), {0, 0, 0});  // menu, class, title
    }
    void add(WORD atom, int id, DWORD style) {
        if (words_.size() % 2 != 0) words_.push_back(0);
        DLGITEMTEMPLATE control{};
        control.style = WS_CHILD | WS_VISIBLE | style;
        control.id = static_cast<WORD>(id);
        put(&control, sizeof control);
        words_.insert(words_.end(), {0xFFFF, atom, 0, 0});  // class, title, no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void put(const void* data, std::size_t bytes) {
        const auto* first = static_cast<const WORD*>(data);
        words_.insert(words_.end(), first, first + bytes / sizeof(WORD));
    }
    std::vector<WORD> words_;
};

struct Asking {
    const QuestionTexts* texts;
    HFONT font;
    int dpi;
    HWND owner;
};

SIZE textSize(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The box's outer rectangle centred on `owner` (or the screen), kept on
// the owner's screen's work area.
RECT centred(HWND box, HWND owner, SIZE outer) {
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : box, MONITOR_DEFAULTTOPRIMARY), &screen);
    RECT around = screen.rcWork;
    if (owner != nullptr) GetWindowRect(owner, &around);
    const RECT& work = screen.rcWork;
    LONG left = around.left + (around.right - around.left - outer.cx) / 2;
    LONG top = around.top + (around.bottom - around.top - outer.cy) / 2;
    left = std::max(work.left, std::min(left, work.right - outer.cx));
    top = std::max(work.top, std::min(top, work.bottom - outer.cy));
    return {left, top, left + outer.cx, top + outer.cy};
}

// Sets the texts and the font, and sizes and places the box and its
// controls for the question's text.
void layOut(HWND box, const Asking& asking) {
    const auto px = [&](int value) { return MulDiv(value, asking.dpi, 96); };
    const QuestionTexts& texts = *asking.texts;
    HWND icon = GetDlgItem(box, kIconId);
    HWND question = GetDlgItem(box, kQuestionId);
    HWND yes = GetDlgItem(box, kQuestionYes);
    HWND no = GetDlgItem(box, kQuestionNo);
    SetWindowTextW(box, texts.title.c_str());
    SetWindowTextW(question, texts.question.c_str());
    SetWindowTextW(yes, texts.yes.c_str());
    SetWindowTextW(no, texts.no.c_str());
    for (HWND control : {question, yes, no}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(asking.font), FALSE);
    }
    HICON questionMark = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_QUESTION));
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(questionMark), 0);

    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, asking.font);
    RECT text{0, 0, px(kWidestQuestion), 0};
    DrawTextW(dc, texts.question.c_str(), static_cast<int>(texts.question.size()), &text,
              kQuestionFormat | DT_CALCRECT);
    const SIZE yesText = textSize(dc, texts.yes);
    const SIZE noText = textSize(dc, texts.no);
    SelectObject(dc, old);
    ReleaseDC(box, dc);

    const SIZE iconSize{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    const int buttonWidth = std::max<int>(px(kButtonWidth), std::max(yesText.cx, noText.cx) + 2 * px(kButtonPadding));
    const int buttonHeight = std::max<int>(px(kButtonHeight), std::max(yesText.cy, noText.cy) + px(kButtonPadding));
    const int contentHeight = std::max<int>(iconSize.cy, text.bottom);
    const int contentWidth = iconSize.cx + px(kGap) + text.right;
    const int buttonsWidth = 2 * buttonWidth + px(kGap);
    const int width = std::max(contentWidth, buttonsWidth) + 2 * px(kMargin);
    const int height = 3 * px(kMargin) + contentHeight + buttonHeight;

    MoveWindow(icon, px(kMargin), px(kMargin) + (contentHeight - iconSize.cy) / 2, iconSize.cx, iconSize.cy, FALSE);
    MoveWindow(question, px(kMargin) + iconSize.cx + px(kGap), px(kMargin) + (contentHeight - text.bottom) / 2,
               text.right, text.bottom, FALSE);
    const int buttonsTop = 2 * px(kMargin) + contentHeight;
    const int buttonsLeft = (width - buttonsWidth) / 2;
    MoveWindow(yes, buttonsLeft, buttonsTop, buttonWidth, buttonHeight, FALSE);
    MoveWindow(no, buttonsLeft + buttonWidth + px(kGap), buttonsTop, buttonWidth, buttonHeight, FALSE);

    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
    const RECT place = centred(box, asking.owner, {outer.right - outer.left, outer.bottom - outer.top});
    SetWindowPos(box, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(box, DM_SETDEFID, kQuestionNo, 0);
    SetFocus(no);
}

INT_PTR CALLBACK questionProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            layOut(box, *reinterpret_cast<const Asking*>(lParam));
            return FALSE;  // the focus is set: on 否
        case WM_COMMAND:
            // Escape and the close box come as IDCANCEL.
            switch (LOWORD(wParam)) {
                case kQuestionYes: EndDialog(box, kQuestionYes); return TRUE;
                case kQuestionNo:
                case IDCANCEL: EndDialog(box, kQuestionNo); return TRUE;
                default: break;
            }
            break;
        case WM_CLOSE: EndDialog(box, kQuestionNo); return TRUE;
        default: break;
    }
    return FALSE;
}

}  // namespace

bool askQuestion(HWND owner, HFONT font, int dpi, const QuestionTexts& texts) {
    Template form(4);
    form.add(kStaticAtom, kIconId, SS_ICON);
    form.add(kStaticAtom, kQuestionId, SS_LEFT | SS_NOPREFIX);
    form.add(kButtonAtom, kQuestionYes, WS_TABSTOP | BS_PUSHBUTTON);
    form.add(kButtonAtom, kQuestionNo, WS_TABSTOP | BS_DEFPUSHBUTTON);
    Asking asking{&texts, font, dpi, owner};
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), form.get(), owner, &questionProcedure,
                                                   reinterpret_cast<LPARAM>(&asking));
    return answer == kQuestionYes;
}

}  // namespace quorvel::ui::win32
