#pragma once
// A headless toolkit with the form loaded, and an EventSink that records
// what reached the program.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ui/headless/headless_toolkit.h"
#include "ui/toolkit.h"

namespace quorvel::ui::test {

struct RecordingSink : EventSink {
    std::function<void()> whenCreated;
    int created = 0;
    int buttonClicks = 0;
    std::vector<Text> drops;
    std::vector<Component> choices;
    std::vector<int> selectionsAtChoice;
    HeadlessToolkit* toolkit = nullptr;

    void onCreated() override {
        ++created;
        if (whenCreated) whenCreated();
    }
    void onButtonClicked() override { ++buttonClicks; }
    void onFilesDropped(const Text& paths) override { drops.push_back(paths); }
    void onEntryChosen(Component dropDown) override {
        choices.push_back(dropDown);
        if (toolkit != nullptr) selectionsAtChoice.push_back(toolkit->selection(dropDown));
    }
};

class LoadedForm : public ::testing::Test {
protected:
    void SetUp() override {
        sink.toolkit = &toolkit;
        toolkit.loadForm(sink);
    }

    HeadlessToolkit toolkit;
    RecordingSink sink;
    const Form& f = toolkit.form();
};

}  // namespace quorvel::ui::test
