#pragma once
// The encodings a profile file may be stored in.

#include "convert/text.h"

namespace quorvel::profile {

enum class ProfileEncoding {
    Gbk,              // no mark: the program's own encoding
    Utf8WithMark,     // EF BB BF
    Utf16Le,          // FF FE
    Utf16Be,          // FE FF
    Utf8WithoutMark,  // no mark, read as UTF-8 by the rule of profileEncoding
};

// Returns how the program reads `fileBytes`: by its byte-order mark; a
// file without one as UTF-8 when it is well-formed UTF-8, holds a
// character beyond ASCII, and only its UTF-8 reading finds the 程序
// section (so every file whose GBK reading finds it stays GBK); as GBK
// otherwise.
ProfileEncoding profileEncoding(const ByteString& fileBytes);

// Returns the file's text in GBK, read as profileEncoding says: after a
// mark the rest decoded, UTF-8 without a mark decoded whole, with "?" for
// each character GBK lacks; a GBK file as it stands.
Text decodeProfileBytes(ByteString fileBytes);

// True when decodeProfileBytes hands `fileBytes` back unchanged.
bool isPlainGbk(const ByteString& fileBytes);

}  // namespace quorvel::profile
