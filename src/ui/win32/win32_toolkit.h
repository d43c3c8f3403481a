#pragma once
// The toolkit layer on the plain Win32 API. Each port function maps one
// layer operation onto a window; user actions come back through the
// layer's raise* functions and userEditedText. Captions, entries, texts and
// colours are held by the layer: the windows only show them.
//
// Places and sizes are the layer's pixels scaled by the screen's DPI (at
// 96 DPI exactly the layer's pixels); the layer's own values are kept here
// so that they read back exactly at any scale.

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ui/toolkit.h"

namespace quorvel::ui::win32 {

class Fonts;
class LogCanvas;

class Win32Toolkit : public Toolkit {
public:
    // Registers the window classes, loads the common controls (visual
    // styles) and makes the fonts and the hidden window posted tasks run on.
    Win32Toolkit();
    ~Win32Toolkit() override;
    Win32Toolkit(const Win32Toolkit&) = delete;
    Win32Toolkit& operator=(const Win32Toolkit&) = delete;

    // The window that shows a component: the container of a group box, the
    // combo box of a drop-down; nullptr for the window-less ones and unknown
    // references.
    HWND window(Component c) const;
    // A group box's BS_GROUPBOX frame; nullptr for other kinds.
    HWND groupFrame(Component c) const;
    // The component shown by `window` (or by the list of a drop-down); 0 for none.
    Component componentOf(HWND window) const;
    // A canvas's backing bitmap; nullptr for other kinds.
    const LogCanvas* canvas(Component c) const;
    // The colours a label or drop-down is painted in; nothing: the system's.
    std::optional<COLORREF> paintedTextColour(Component c) const;
    std::optional<COLORREF> paintedBackground(Component c) const;
    // The screen's DPI the layout is scaled for (96: 100 %).
    int dpi() const { return dpi_; }
    // Returns the layer's pixels `value` in the screen's pixels.
    int scaled(int value) const;

private:
    struct Widget {
        ComponentKind kind = ComponentKind::Window;
        HWND window = nullptr;  // the container of a group box
        HWND frame = nullptr;   // a group box's BS_GROUPBOX button
        HWND list = nullptr;    // a drop-down's list
        Geometry geometry{0, 0, 0, 0};  // the layer's pixels
        std::optional<COLORREF> text;
        std::optional<COLORREF> background;
        HBRUSH brush = nullptr;  // for `background`
        int selectionWhenOpened = -1;
        bool listOpen = false;
        bool placementHeld = false;  // `geometry` not yet applied: the window is not shown yet
        bool frameToBottom = false;  // a group's frame must go back beneath a new child
        std::unique_ptr<LogCanvas> canvas;
    };

    void portCreate(const ComponentDesign& design) override;
    void portShowWindow() override;
    int portRun() override;
    void portPost(std::function<void()> task) override;

    Geometry portGeometry(Component c) const override;
    void portSetGeometry(Component c, Geometry g) override;
    void portSetVisible(Component c, bool visible) override;
    bool portVisible(Component c) const override;
    void portSetCaption(Component c, const Text& caption) override;
    void portSetTextColour(Component c, Colour colour) override;
    void portSetBackgroundColour(Component c, Colour colour) override;

    void portAddEntry(Component dropDown, const Text& entry) override;
    int portSelection(Component dropDown) const override;
    void portSetSelection(Component dropDown, int index) override;

    void portSetText(Component editBox, const Text& text) override;
    void portSetFocus(Component c) override;
    Component portFocus() const override;

    std::pair<int, int> portScreenSize() const override;
    void portMessageBox(const Text& text, const Text& title) override;
    bool portRegisterDropTarget() override;
    bool portOpenFileDialog(const std::vector<FilterPair>& filter, const Text& startPath,
                            Text& chosen) override;

    int portTextHeight(Component canvas, const Text& text) const override;
    void portScrollUp(Component canvas, int pixels) override;
    void portFillStrip(Component canvas, int top, int height) override;
    void portDrawText(Component canvas, int x, int y, const Text& text) override;

    // Window procedures: the main window and group containers (which get
    // their controls' notifications), and the hidden task window.
    static LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK taskProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT frameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A control's notification (WM_COMMAND) from component `c`.
    void command(Component c, WORD code);
    // WM_CTLCOLOR* for a label or drop-down: sets the DC's colours and
    // returns the brush; nullptr for other controls.
    HBRUSH controlColours(HWND control, HDC dc);
    void filesDropped(HDROP drop);
    void runNextTask();

    // Makes the window of one kind inside `parent`.
    HWND makeMainWindow(const ComponentDesign& design);
    HWND makeControl(Component c, ComponentKind kind, HWND parent, Geometry g);
    void makeGroupBox(Widget& made, Component c, HWND parent);
    // Moves a component's windows to the layer's geometry `g`.
    void place(const Widget& w, Geometry g);
    // Applies the places held back while the window was hidden and puts
    // the group frames beneath their children, once, before the first show.
    void placeHeldBack();
    Widget* find(Component c);
    const Widget* find(Component c) const;
    // The window a child of `parent` goes into.
    HWND containerOf(Component parent) const;

    int dpi_ = 96;
    std::unique_ptr<Fonts> fonts_;
    HWND taskWindow_ = nullptr;
    HWND mainWindow_ = nullptr;
    Component mainId_ = 0;
    bool closing_ = false;  // the window goes with the toolkit: do not quit
    // Until the window first shows, labels and drop-downs are placed once,
    // at the show: the layout moves each several times, and every move of a
    // hidden control costs a round trip under Wine.
    bool shown_ = false;
    std::vector<Component> heldBack_;
    bool settingText_ = false;
    std::map<Component, Widget> widgets_;
    std::map<HWND, Component> byWindow_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace quorvel::ui::win32
