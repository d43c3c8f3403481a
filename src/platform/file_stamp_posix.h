#pragma once
// A file's stamp from what stat or fstat told, shared by the POSIX port's
// path and handle forms.

#include <sys/stat.h>

#include "platform/platform.h"

namespace quorvel::platform::posix {

// Returns the stamp `info` describes: size, modification time, device and
// inode numbers. Whether it is a regular file is the caller's check.
FileStamp stampOfStat(const struct stat& info);

}  // namespace quorvel::platform::posix
