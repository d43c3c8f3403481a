#pragma once
// Wiring of the window's four events to the patcher.

#include "patching/app_state.h"
#include "ui/toolkit.h"

namespace quorvel::ui {

// "打开" clicked: shows the open-file dialog and loads the chosen file.
void onOpenClicked(patching::AppState& state);

// An entry accepted in an item's drop-down: applies that option.
void onOptionChosen(patching::AppState& state, Component dropDown);

// Dropped files: loads the dropped path text.
void onFilesDropped(patching::AppState& state, const Text& paths);

// The EventSink that a toolkit raises the program's events on.
class ProgramEvents : public EventSink {
public:
    explicit ProgramEvents(patching::AppState& state) : state_(state) {}
    void onCreated() override;
    void onButtonClicked() override { onOpenClicked(state_); }
    void onFilesDropped(const Text& paths) override { ui::onFilesDropped(state_, paths); }
    void onEntryChosen(Component dropDown) override { onOptionChosen(state_, dropDown); }

private:
    patching::AppState& state_;
};

}  // namespace quorvel::ui
