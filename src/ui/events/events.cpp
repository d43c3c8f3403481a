#include "ui/events/events.h"

#include "convert/numbers.h"
#include "patching/patcher.h"

namespace quorvel::ui {

void ProgramEvents::onCreated() { patching::startUp(state_); }

void onOpenClicked(patching::AppState& state) {
    Toolkit& toolkit = state.toolkit;
    if (toolkit.showOpenDialog() != 1) return;
    const Component pathBox = toolkit.form().编辑框1;
    toolkit.setText(pathBox, toolkit.dialogFileName());
    patching::loadTarget(state, toolkit.text(pathBox));
}

void onOptionChosen(patching::AppState& state, Component dropDown) {
    const Toolkit& toolkit = state.toolkit;
    const int itemIndex = convert::truncToInt(convert::textToNumber(toolkit.tag(dropDown)));
    patching::applyOption(state, itemIndex, toolkit.selection(dropDown) + 1);
}

void onFilesDropped(patching::AppState& state, const Text& paths) {
    // The path box keeps one line, so of several files the first is loaded.
    patching::loadTarget(state, paths);
}

}  // namespace quorvel::ui
