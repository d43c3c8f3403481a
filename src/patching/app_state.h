#pragma once
// The process-wide record that the event handlers share. Created empty at
// program entry and never reset; only the handlers change it.

#include <memory>
#include <vector>

#include "convert/text.h"
#include "platform/platform.h"
#include "ui/grid.h"
#include "ui/log_panel.h"
#include "ui/toolkit.h"

namespace quorvel::patching {

// The "程序" values the start-up reads once.
struct ProgramSettings {
    Text title;        // 标题
    Text version;      // Ver
    Text fileName;     // 文件名
    Text adText;       // ad
    int columnCount = 0;  // 参数表列数
};

struct AppState {
    AppState(ui::Toolkit& toolkit, platform::ProgramLocation location, Text contactNumber)
        : toolkit(toolkit),
          log(toolkit, toolkit.form().画板1),
          program(std::move(location)),
          contactNumber(std::move(contactNumber)) {}

    ui::Toolkit& toolkit;
    ui::LogPanel log;
    platform::ProgramLocation program;  // the program's directory and file name
    Text contactNumber;                 // digits ending the profile-failure line

    // The target opened last; null before the first load and after a failed open.
    std::unique_ptr<platform::TargetFile> targetFile;
    int itemCount = 0;
    Text profilePath;
    std::vector<Text> itemNames;  // entry k - 1 is item k
    ProgramSettings settings;
    Text buildDate;
    ui::ItemGrid grid;  // itemLabels, itemDropDowns, lastLabelTop, lastLabelLeft
};

}  // namespace quorvel::patching
