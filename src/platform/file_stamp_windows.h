#pragma once
// A file's stamp from an open handle, shared by the Windows port's path and
// handle forms.

#include <windows.h>

#include <optional>

#include "platform/platform.h"

namespace quorvel::platform::windows {

// Returns the stamp of the regular file `file` is open on: size, last
// write time, volume serial and file index; nothing for a folder, a device
// or when the system cannot tell.
std::optional<FileStamp> stampOfHandle(HANDLE file);

}  // namespace quorvel::platform::windows
