#include "app/events.h"

#include <algorithm>

#include "patching/patcher.h"
#include "patching/texts.h"

namespace quorvel::app {
namespace {

std::vector<ui::GridItem> gridItems(const profile::Profile& profile) {
    std::vector<ui::GridItem> items;
    items.reserve(profile.itemNames.size());
    for (std::size_t k = 0; k < profile.itemNames.size(); ++k) {
        const profile::ItemValues& values = *profile.items[k];
        items.push_back({profile.itemNames[k], values.textColour, values.textBackground,
                         values.optionBackground});
    }
    return items;
}

// Lists every item's option labels in its drop-down, in option order, so
// that entry j - 1 stands for option j.
void fillOptionLists(AppState& state, const profile::Profile& profile) {
    for (std::size_t k = 0; k < profile.items.size(); ++k) {
        for (const profile::OptionValue& option : profile.items[k]->options) {
            state.toolkit.addEntry(state.grid.itemDropDowns[k], Text(option.fields().label));
        }
    }
}

// The context menu's entries; their order is that of contextMenuEntries().
enum MenuEntry { kCopyLogEntry };

}  // namespace

std::vector<Text> contextMenuEntries() { return {patching::texts::kMenuCopyLog}; }

void showOutcome(AppState& state, const patching::Outcome& outcome) {
    ui::Toolkit& toolkit = state.toolkit;
    if (outcome.messageBox) toolkit.messageBox(outcome.messageBox->text, outcome.messageBox->title);
    for (const Text& line : outcome.logLines) state.log.writeLine(line);
    const std::size_t count = std::min(outcome.selections.size(), state.grid.itemDropDowns.size());
    for (std::size_t k = 0; k < count; ++k) {
        // An entry the list lacks (an option added after start-up) clears it.
        toolkit.setSelection(state.grid.itemDropDowns[k], outcome.selections[k]);
    }
    if (outcome.focusPathBox) toolkit.setFocus(toolkit.form().编辑框1);
}

void onCreated(AppState& state) {
    ui::Toolkit& toolkit = state.toolkit;
    toolkit.setDialogLastPair({patching::texts::kDialogAllFiles, patching::texts::kDialogAllFilesPattern});
    toolkit.setContextMenu(contextMenuEntries());
    if (!toolkit.registerDropTarget()) {
        showOutcome(state, patching::dropTargetRefused());
        return;
    }
    const patching::StartUp start = patching::startUp(state.session);
    if (!start.profile) {
        showOutcome(state, start.outcome);
        return;
    }
    const patching::ProgramSettings& settings = state.session.settings;
    if (!settings.title.empty()) toolkit.setCaption(toolkit.form().窗口, settings.title);
    toolkit.setDialogFilter(settings.fileName);
    ui::buildItemGrid(toolkit, settings.columnCount, gridItems(*start.profile), state.grid);
    fillOptionLists(state, *start.profile);
    patching::Outcome shown = start.outcome;
    // A target given at start is being opened: no call to open one first.
    if (state.startTarget) std::erase(shown.logLines, Text(patching::texts::kOpenFirst));
    showOutcome(state, shown);
    // A target given at start takes the default target's place.
    if (state.startTarget) {
        loadIntoWindow(state, *state.startTarget);
    } else if (start.defaultTarget) {
        loadIntoWindow(state, *start.defaultTarget);
    }
    ui::centreWindow(toolkit);
}

void loadIntoWindow(AppState& state, const Text& path) {
    ui::Toolkit& toolkit = state.toolkit;
    const ui::Component pathBox = toolkit.form().编辑框1;
    toolkit.setText(pathBox, path);
    showOutcome(state, patching::loadTarget(state.session, toolkit.text(pathBox)));
}

void onOpenClicked(AppState& state) {
    ui::Toolkit& toolkit = state.toolkit;
    if (toolkit.showOpenDialog() != 1) return;
    loadIntoWindow(state, toolkit.dialogFileName());
}

void onOptionChosen(AppState& state, ui::Component dropDown) {
    // A drop-down of no item names item 0, which the patcher ignores.
    const int item = ui::itemOfDropDown(state.grid, dropDown);
    const ui::Toolkit& toolkit = state.toolkit;
    const Text pathBoxText = toolkit.text(toolkit.form().编辑框1);
    showOutcome(state, patching::applyOption(state.session, pathBoxText, item + 1,
                                             toolkit.selection(dropDown) + 1));
}

void onFilesDropped(AppState& state, const Text& paths) { loadIntoWindow(state, paths); }

void onPathEntered(AppState& state, ui::Component editBox) {
    const ui::Toolkit& toolkit = state.toolkit;
    if (editBox != toolkit.form().编辑框1) return;
    loadIntoWindow(state, toolkit.text(editBox));
}

void copyLog(AppState& state) { state.toolkit.setClipboardText(state.log.text()); }

void onShortcut(AppState& state, ui::Shortcut shortcut) {
    if (shortcut == ui::Shortcut::Copy) copyLog(state);
}

void onMenuChosen(AppState& state, int index) {
    if (index == kCopyLogEntry) copyLog(state);
}

}  // namespace quorvel::app
