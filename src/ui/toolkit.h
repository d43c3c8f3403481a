#pragma once
// The window toolkit layer: everything the program needs of a window
// toolkit, and nothing more.
//
// The header has two halves.
//  * What the layer provides (public, non-virtual): the form's components by
//    their form names, component properties with their limits applied,
//    copies of templates, drop-down operations, the path box, the caption,
//    the screen, the message box, the drop target, the open-file dialog and
//    the canvas drawing of the log panel. Rules that do not depend on a
//    toolkit (limits, tags, the one-line path box, select-by-text, the
//    dialog's filter form, joining dropped paths) are applied here, once.
//  * What each backend must provide (private, pure virtual, named port*):
//    plain mappings onto one toolkit's widgets. A backend raises the four
//    events through the protected raise* functions and holds no program
//    logic.
//
// Texts are GBK byte strings on both sides; a backend converts them only
// where it draws them or hands them to the system.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "convert/colour.h"
#include "convert/text.h"

namespace quorvel::ui {

// Reference to a component: one of the form's or a copy made at run time.
// 0 refers to nothing.
using Component = int;

enum class ComponentKind {
    Window,      // 窗口
    GroupBox,    // 分组框
    EditBox,     // 编辑框
    Button,      // 按钮
    Label,       // 标签
    DropDown,    // 组合框
    Canvas,      // 画板
    FileDialog,  // 通用对话框 (no window of its own)
    DropTarget,  // 拖放对象 (no window of its own)
};

// One component of the form as designed: place and size in pixels, relative
// to the parent's client area (the window's on the screen).
struct ComponentDesign {
    Component id;
    ComponentKind kind;
    Component parent;  // 0 for the window and the window-less components
    int left, top, width, height;
    Text caption;
    bool visible;
};

// The form's components by their form names.
struct Form {
    Component 窗口 = 1;
    Component 分组框1 = 2;
    Component 编辑框1 = 3;
    Component 按钮1 = 4;
    Component 分组框2 = 5;
    Component 标签1 = 6;
    Component 组合框1 = 7;
    Component 分组框3 = 8;
    Component 画板1 = 9;
    Component 通用对话框1 = 10;
    Component 拖放对象1 = 11;
};

// Returns the form's design: every component of Form, parents before
// children, with the design's places, sizes and captions (the window at
// 0, 0; loadForm centres it).
const std::vector<ComponentDesign>& formDesign();

// One "description|pattern" pair of the open-file dialog's filter.
struct FilterPair {
    Text description;
    Text pattern;  // may hold several patterns separated by ";"
};

// Returns the dialog's pairs for a filter text: trailing white space is
// removed, "||" appended when the rest is not empty and does not end in it,
// then "|" separates description from pattern. Empty text: no pairs.
std::vector<FilterPair> parseDialogFilter(const Text& filter);

// The program's four events. The layer calls these; a backend never does.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void onCreated() = 0;
    virtual void onButtonClicked() = 0;
    // `paths`: one path, or several each followed by CR LF.
    virtual void onFilesDropped(const Text& paths) = 0;
    virtual void onEntryChosen(Component dropDown) = 0;
};

class Toolkit {
public:
    static constexpr int kMinPlace = -32627;
    static constexpr int kMaxPlace = 32627;
    static constexpr int kMaxSize = 32627;

    virtual ~Toolkit() = default;

    const Form& form() const { return form_; }

    // Creates every component of the form, hidden, with the window centred
    // on the screen; raises the created event; then shows the window.
    // Call once, before run().
    void loadForm(EventSink& sink);

    // Runs the message loop until the window is closed; returns 0.
    int run() { return portRun(); }

    // --- Geometry (limits applied: places -32627..32627, sizes 0..32627) --
    int left(Component c) const { return portGeometry(c).left; }
    int top(Component c) const { return portGeometry(c).top; }
    int width(Component c) const { return portGeometry(c).width; }
    int height(Component c) const { return portGeometry(c).height; }
    void setLeft(Component c, int value);
    void setTop(Component c, int value);
    void setWidth(Component c, int value);
    void setHeight(Component c, int value);
    void setVisible(Component c, bool visible) { portSetVisible(c, visible); }
    bool visible(Component c) const { return portVisible(c); }

    // --- Text properties ------------------------------------------------
    // The tag is a free text kept by the layer; no toolkit sees it.
    void setTag(Component c, const Text& tag) { tags_[c] = tag; }
    Text tag(Component c) const;
    // Caption of the window, a label or a group box.
    void setCaption(Component c, const Text& caption) { portSetCaption(c, caption); }
    Text caption(Component c) const { return portCaption(c); }

    // --- Colours --------------------------------------------------------
    void setTextColour(Component label, Colour colour) { portSetTextColour(label, colour); }
    void setBackgroundColour(Component c, Colour colour) { portSetBackgroundColour(c, colour); }

    // --- Copies ---------------------------------------------------------
    // Returns a new component with all of the template's settings (kind,
    // place, size, colours, caption, font) but no entries, no selection and
    // no text, in the template's container, hidden when the template is.
    // Its events are raised as the template's would be, naming the copy.
    Component copyComponent(Component templateComponent);

    // --- Drop-down lists ------------------------------------------------
    void addEntry(Component dropDown, const Text& entry) { portAddEntry(dropDown, entry); }
    int entryCount(Component dropDown) const { return portEntryCount(dropDown); }
    // Entry `index` (0-based); empty for an index outside the list.
    Text entryText(Component dropDown, int index) const;
    // Current selection, 0-based; -1 for none.
    int selection(Component dropDown) const { return portSelection(dropDown); }
    // Selects entry `index`; -1 (or any index outside the list) clears the
    // selection. Raises no event.
    void setSelection(Component dropDown, int index);
    // Selects the first entry that begins with `prefix`, ignoring the case
    // of ASCII letters; leaves the selection alone when none does. Returns
    // the entry selected or -1. Raises no event.
    int selectByText(Component dropDown, const Text& prefix);

    // --- The path box -----------------------------------------------------
    // The box holds one line: a text with a line break keeps what stands
    // before the first CR or LF.
    void setText(Component editBox, const Text& text);
    Text text(Component editBox) const { return portText(editBox); }
    void setFocus(Component c) { portSetFocus(c); }
    Component focus() const { return portFocus(); }

    // --- Screen and message box -------------------------------------------
    int screenWidth() const { return portScreenSize().first; }
    int screenHeight() const { return portScreenSize().second; }
    // Shows a message box with no owner, OK only, no icon; returns when
    // dismissed.
    void messageBox(const Text& text, const Text& title) { portMessageBox(text, title); }

    // --- Drop target ------------------------------------------------------
    // Registers the window as a target for dropped files; false when the
    // toolkit refuses (also when it was registered already).
    bool registerDropTarget();

    // --- Open-file dialog (通用对话框1) -----------------------------------
    void setDialogFilter(const Text& filter) { dialogFilter_ = filter; }
    const Text& dialogFilter() const { return dialogFilter_; }
    // The full path chosen last; empty until the first choice.
    const Text& dialogFileName() const { return dialogFileName_; }
    // Shows the dialog modally: one existing file, the filter's first pair
    // selected, starting at the path chosen last. Returns 1 when a file was
    // chosen (dialogFileName() then holds it), 0 otherwise.
    int showOpenDialog();

    // --- Canvas (the log panel's surface) -----------------------------------
    // Every operation goes into the canvas's backing image and to the screen.
    int textHeight(Component canvas, const Text& text) const { return portTextHeight(canvas, text); }
    // Moves the whole client area's content up by `pixels`.
    void scrollUp(Component canvas, int pixels) { portScrollUp(canvas, pixels); }
    // Fills the strip from `top` for `height` pixels with the background.
    void fillStrip(Component canvas, int top, int height) { portFillStrip(canvas, top, height); }
    // Draws one line of text transparently, in the text colour, at (x, y).
    void drawText(Component canvas, int x, int y, const Text& text) { portDrawText(canvas, x, y, text); }

protected:
    // Backends call these when the user acts; they reach the EventSink.
    void raiseButtonClicked();
    // Dropped local files, in the order the system lists them. Ignored
    // unless the drop target was registered.
    void raiseFilesDropped(const std::vector<Text>& paths);
    void raiseEntryChosen(Component dropDown);

    struct Geometry {
        int left, top, width, height;
    };

private:
    // --- What each backend must provide ------------------------------------
    // Create the component as designed; the window hidden, at the place the
    // design gives (loadForm has centred it on the screen already).
    virtual void portCreate(const ComponentDesign& design) = 0;
    // Make `copy` a new component with all of `original`'s settings and
    // none of its contents (entries, selection, text).
    virtual void portCopy(Component original, Component copy) = 0;
    // Show the window (after the created event) and run the loop.
    virtual void portShowWindow() = 0;
    virtual int portRun() = 0;

    virtual Geometry portGeometry(Component c) const = 0;
    virtual void portSetGeometry(Component c, Geometry g) = 0;
    virtual void portSetVisible(Component c, bool visible) = 0;
    virtual bool portVisible(Component c) const = 0;
    virtual void portSetCaption(Component c, const Text& caption) = 0;
    virtual Text portCaption(Component c) const = 0;
    virtual void portSetTextColour(Component c, Colour colour) = 0;
    virtual void portSetBackgroundColour(Component c, Colour colour) = 0;

    virtual void portAddEntry(Component dropDown, const Text& entry) = 0;
    virtual int portEntryCount(Component dropDown) const = 0;
    // index is a valid entry.
    virtual Text portEntryText(Component dropDown, int index) const = 0;
    virtual int portSelection(Component dropDown) const = 0;
    // index is -1 or a valid entry; must raise no event.
    virtual void portSetSelection(Component dropDown, int index) = 0;

    virtual void portSetText(Component editBox, const Text& text) = 0;
    virtual Text portText(Component editBox) const = 0;
    virtual void portSetFocus(Component c) = 0;
    virtual Component portFocus() const = 0;

    virtual std::pair<int, int> portScreenSize() const = 0;
    virtual void portMessageBox(const Text& text, const Text& title) = 0;
    // Start accepting dropped files on the whole window; false if refused.
    // Called at most once: the layer remembers a registration.
    virtual bool portRegisterDropTarget() = 0;
    // Show a modal open-file dialog; on true `chosen` holds the full path.
    virtual bool portOpenFileDialog(const std::vector<FilterPair>& filter, const Text& startPath,
                                    Text& chosen) = 0;

    virtual int portTextHeight(Component canvas, const Text& text) const = 0;
    virtual void portScrollUp(Component canvas, int pixels) = 0;
    virtual void portFillStrip(Component canvas, int top, int height) = 0;
    virtual void portDrawText(Component canvas, int x, int y, const Text& text) = 0;

    // True when `index` names an entry of the drop-down's list.
    bool inList(Component dropDown, int index) const;

    Form form_;
    EventSink* sink_ = nullptr;
    Component nextCopy_ = 100;
    std::map<Component, Text> tags_;
    Text dialogFilter_ = "*.*|*.*";
    Text dialogFileName_;
    bool dropRegistered_ = false;
};

}  // namespace quorvel::ui
