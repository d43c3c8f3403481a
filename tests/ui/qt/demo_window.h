#pragma once
// The program's window on the Qt backend, started on a fresh copy of the
// demo (examples/demo) in a scratch folder, as the program entry does it.

#include <QComboBox>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include <memory>

#include "app/program.h"
#include "test_support.h"
#include "ui/qt/qt_toolkit.h"

namespace quorvel::test {

// True when `done` holds within a few seconds, processing events meanwhile.
bool waitFor(const std::function<bool()>& done);

class DemoWindow {
public:
    // Copies the demo profile (and, when asked, its target) into a scratch
    // folder, makes it the current folder and starts the window there.
    explicit DemoWindow(bool withTarget = true);
    // The same with the given GBK profile text and no target.
    explicit DemoWindow(const std::string& profile);
    ~DemoWindow();
    DemoWindow(const DemoWindow&) = delete;
    DemoWindow& operator=(const DemoWindow&) = delete;

    const ui::Form& form() const { return toolkit.form(); }
    QWidget* widget(ui::Component c) const { return toolkit.widget(c); }
    QWidget* window() const { return toolkit.widget(form().窗口); }
    QComboBox* dropDown(int item) const;  // 1-based
    QWidget* label(int item) const;       // 1-based
    QString pathBox() const;              // the path box's text

    // The scratch folder and the target's bytes on disk.
    const std::filesystem::path& folder() const { return scratch_.path(); }
    std::filesystem::path targetPath() const { return folder() / "config.bin"; }
    std::string target() const { return readFile(targetPath()); }

    // The user opens item's list, moves to entry `index` and presses Enter.
    void acceptEntry(int item, int index);

    // The item grid the start-up built.
    const ui::ItemGrid& grid() const { return program->state.grid; }

    ui::qt::QtToolkit toolkit;
    std::unique_ptr<app::Program> program;

private:
    void start();

    ScratchDir scratch_;
    std::filesystem::path previousFolder_;
};

}  // namespace quorvel::test
