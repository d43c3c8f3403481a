#include "ui/win32/paths.h"

#include "platform/platform.h"

namespace quorvel::ui::win32 {

Text pathText(const std::wstring& path) {
    return platform::gbkPathOfWide(std::u16string(path.begin(), path.end()));
}

}  // namespace quorvel::ui::win32
