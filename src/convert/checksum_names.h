#pragma once
// The names of checksum kinds, as a profile writes them, letters in any
// case:
//   md5, sha1, sha256                       the digest
//   hmac-sha1:KEY, hmac-sha256:KEY          HMAC, the key in hex digits
//   crc32 (zip), crc32-bzip2, crc32-mpeg2, crc32c, crc16-ccitt-false,
//   crc16-xmodem, crc16-arc, crc16-modbus, crc16-kermit, crc8 (SMBUS),
//   crc64-xz, crc64-ecma                    CRCs from the catalogue
//   crc:W:POLY:INIT:REFIN:REFOUT:XOROUT     any CRC: W 8, 16, 32 or 64;
//                                           POLY, INIT, XOROUT hex ("0x"
//                                           optional); REFIN, REFOUT 0 or 1
//   adler32
//   sum8, sum16, sum32                      the bytes' sum, kept to 1, 2, 4 bytes
//   wsum16, dwsum32                         the 16- or 32-bit words' sum
//   xor8                                    the bytes' XOR

#include <optional>
#include <vector>

#include "convert/checksum_kind.h"
#include "convert/text.h"

namespace quorvel::convert {

// Returns the kind `name` gives, or nothing for a name the program does not
// know (a bad HMAC key, a crc: form out of range, spaces around the name).
std::optional<ChecksumKind> parseChecksumKind(const Text& name);

// Returns true when `name` reads as a checksum's name, known or not: in any
// case, a checksum family's stem (crc, md, sha, hmac, adler, fletcher, sum,
// wsum, dwsum, xor, blake, ripemd, whirlpool, tiger, sm3, xxhash, xxh, fnv,
// murmur, cksum) followed by nothing, a digit or one of "-_:/."; false for
// any other word ("checksum", "crcx", "summe", "").
bool looksLikeChecksumName(const Text& name);

// Returns true when `name` is hmac-sha1: or hmac-sha256: (in any case)
// followed by a key that is not pairs of hex digits: empty, of odd length
// or with another character. False for every other name.
bool hasBadHmacKey(const Text& name);

// Returns the kind's name, for any kind parseChecksumKind gives one that it
// reads back to the same kind: a catalogue CRC by its name, any other CRC
// in the crc: form, an HMAC with its key, in lower case but for the hex
// digits; the empty text for a sum of sizes no name has.
Text checksumKindName(const ChecksumKind& kind);

// Returns the name of every kind that takes no parameter: the digests,
// the catalogue CRCs, adler32, the sums and xor8, in the order above.
std::vector<Text> plainChecksumKindNames();

}  // namespace quorvel::convert
