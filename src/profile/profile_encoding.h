#pragma once
// The encodings a profile file may be stored in.

#include "convert/text.h"

namespace quorvel::profile {

// Returns the file's text in GBK: after a UTF-8 mark (EF BB BF) or a UTF-16
// mark (FF FE little-endian, FE FF big-endian) the rest decoded, with "?"
// for each character GBK lacks; any other file as it stands.
Text decodeProfileBytes(ByteString fileBytes);

// True when decodeProfileBytes hands `fileBytes` back unchanged.
bool isPlainGbk(const ByteString& fileBytes);

}  // namespace quorvel::profile
