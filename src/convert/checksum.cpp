// Each family runs on its own: digests, HMACs and the zip CRC-32 through
// libgcrypt, Adler-32 through zlib, every other CRC on CrcEngine, sums and
// XOR on byte_sums.h. zlib's CRC-32 is slower than libgcrypt's here, and
// libgcrypt has no Adler-32.

#include "convert/checksum.h"

#include <zlib.h>

#include <optional>
#include <utility>
#include <variant>

#include "convert/byte_sums.h"
#include "convert/crc_engine.h"
#include "convert/gcrypt_hash.h"

namespace quorvel::convert {
namespace {

struct CrcRun {
    CrcEngine engine;
    std::uint64_t state;
};

struct AdlerRun {
    uLong value = adler32_z(0, Z_NULL, 0);
};

struct XorRun {
    std::uint8_t value = 0;
};

using Run = std::variant<GcryptHash, CrcRun, AdlerRun, ByteSums, XorRun>;

int gcryptAlgorithm(HashAlgorithm hash) {
    switch (hash) {
        case HashAlgorithm::Md5:
            return GCRY_MD_MD5;
        case HashAlgorithm::Sha1:
            return GCRY_MD_SHA1;
        case HashAlgorithm::Sha256:
            return GCRY_MD_SHA256;
    }
    return GCRY_MD_MD5;
}

Run startRun(const ChecksumKind& kind) {
    switch (kind.family) {
        case ChecksumFamily::Hash:
            return GcryptHash(gcryptAlgorithm(kind.hash), {});
        case ChecksumFamily::Hmac:
            return GcryptHash(gcryptAlgorithm(kind.hash), kind.hmacKey);
        case ChecksumFamily::Crc: {
            if (kind.crc == zipCrc32().crc) return GcryptHash(GCRY_MD_CRC32, {});
            CrcEngine engine(kind.crc);
            const std::uint64_t state = engine.start();
            return CrcRun{std::move(engine), state};
        }
        case ChecksumFamily::Adler32:
            return AdlerRun{};
        case ChecksumFamily::Sum:
            return ByteSums{};
        case ChecksumFamily::Xor:
            return XorRun{};
    }
    return XorRun{};
}

// Returns the low `size` bytes of `value` in `order`.
ByteString numberBytes(std::uint64_t value, int size, ByteOrder order) {
    ByteString bytes(static_cast<std::size_t>(size), '\0');
    for (int i = 0; i < size; ++i) {
        const int at = order == ByteOrder::LeastSignificantFirst ? i : size - 1 - i;
        bytes[static_cast<std::size_t>(at)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Returns the number libgcrypt's CRC-32 writes most significant byte first.
std::optional<std::uint64_t> bigEndianNumber(const ByteString& bytes) {
    if (bytes.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

}  // namespace

struct Checksum::State {
    ChecksumKind kind;
    ByteOrder order;
    Run run;
    bool finished = false;
    ByteString result;

    State(const ChecksumKind& k, ByteOrder o) : kind(k), order(o), run(startRun(k)) {}

    void feed(const unsigned char* data, std::size_t size) {
        if (auto* hash = std::get_if<GcryptHash>(&run)) {
            hash->feed(data, size);
        } else if (auto* crc = std::get_if<CrcRun>(&run)) {
            crc->state = crc->engine.update(crc->state, data, size);
        } else if (auto* adler = std::get_if<AdlerRun>(&run)) {
            adler->value = adler32_z(adler->value, data, size);
        } else if (auto* sums = std::get_if<ByteSums>(&run)) {
            addBytes(*sums, data, size);
        } else if (auto* xorRun = std::get_if<XorRun>(&run)) {
            xorRun->value ^= xorOfBytes(data, size);
        }
    }

    // Returns the bytes to store over what was fed; `ending` lets a
    // digest end its run, otherwise a copy of it is read.
    ByteString value(bool ending) {
        std::optional<std::uint64_t> number;
        if (auto* hash = std::get_if<GcryptHash>(&run)) {
            ByteString bytes = ending ? hash->finish() : hash->peek();
            if (kind.family != ChecksumFamily::Crc) return bytes;
            number = bigEndianNumber(bytes);
        } else if (const auto* crc = std::get_if<CrcRun>(&run)) {
            number = crc->engine.value(crc->state);
        } else if (const auto* adler = std::get_if<AdlerRun>(&run)) {
            number = adler->value;
        } else if (const auto* sums = std::get_if<ByteSums>(&run)) {
            number = sumOfWords(*sums, kind.wordBytes, order == ByteOrder::MostSignificantFirst);
        } else if (const auto* xorRun = std::get_if<XorRun>(&run)) {
            number = xorRun->value;
        }
        if (!number) return {};
        return numberBytes(*number, storedSize(kind), order);
    }
};

Checksum::Checksum(const ChecksumKind& kind, ByteOrder order)
    : state_(std::make_unique<State>(kind, order)) {}

Checksum::~Checksum() = default;
Checksum::Checksum(Checksum&&) noexcept = default;
Checksum& Checksum::operator=(Checksum&&) noexcept = default;

void Checksum::feed(const void* data, std::size_t size) {
    if (state_->finished || size == 0) return;
    state_->feed(static_cast<const unsigned char*>(data), size);
}

ByteString Checksum::finish() {
    if (!state_->finished) {
        state_->finished = true;
        state_->result = state_->value(true);
    }
    return state_->result;
}

ByteString Checksum::peek() const {
    if (state_->finished) return state_->result;
    return state_->value(false);
}

ByteString checksumOf(const ChecksumKind& kind, const ByteString& bytes, ByteOrder order) {
    Checksum checksum(kind, order);
    checksum.feed(bytes);
    return checksum.finish();
}

}  // namespace quorvel::convert
