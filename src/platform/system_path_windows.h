#pragma once
// The wide path a Windows file call is given for a GBK path the program
// carries. A file whose own name GBK lacks is carried by its 8.3 short
// name (gbkPathOfWide); the files kept beside it (its backup, journal and
// their temporaries) are named "<that short name><suffix>" in the core,
// and are put here under "<its own long name><suffix>", so that on disk
// they carry the file's own name.

#include <string>

#include "convert/text.h"

namespace quorvel::platform::windows {

// Returns `gbkPath` as UTF-16 (gbkToWide), except that when its last part
// is "<alias><suffix>", where <alias> holds "~" and is the short name of
// an existing file in the same folder whose own name differs and has no
// GBK form, and <suffix> starts with ".", that part becomes "<own
// name><suffix>". Any other path, a bad one included, is gbkToWide's.
std::wstring systemPath(const Text& gbkPath);

}  // namespace quorvel::platform::windows
