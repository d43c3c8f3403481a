#pragma once
// File names the system hands the window (dropped files, the open-file
// dialog's choice) as the GBK texts the program carries.

#include <string>

#include "convert/text.h"

namespace quorvel::ui::win32 {

// Returns a UTF-16 path as GBK. A character GBK lacks becomes "?", which no
// Windows file name holds, so the text can never lead to another file.
Text pathText(const std::wstring& path);

}  // namespace quorvel::ui::win32
