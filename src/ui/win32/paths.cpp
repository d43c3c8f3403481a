#include "ui/win32/paths.h"

#include "ui/win32/win32_text.h"

namespace quorvel::ui::win32 {

Text pathText(const std::wstring& path) { return toGbk(path); }

}  // namespace quorvel::ui::win32
