// MD5 and CRC-32 over 256 MiB in memory: our digest texts, whole and fed in
// 1 MiB chunks, next to libgcrypt's raw one-call hash of the same buffer.

#include <gcrypt.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include "convert/digest.h"

namespace {

using Clock = std::chrono::steady_clock;
using quorvel::convert::Digest;
using quorvel::convert::DigestKind;

template <typename Work>
double bestSeconds(int runs, Work work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

std::string chunked(DigestKind kind, const std::string& data) {
    constexpr std::size_t kChunk = 1 << 20;
    Digest digest(kind);
    for (std::size_t pos = 0; pos < data.size(); pos += kChunk) {
        digest.feed(data.data() + pos, std::min(kChunk, data.size() - pos));
    }
    return digest.finish();
}

}  // namespace

int main() {
    constexpr std::size_t kSize = std::size_t{256} << 20;
    const int runs = 3;
    std::string data(kSize, '\0');
    std::mt19937_64 random(1);
    for (std::size_t i = 0; i + 8 <= kSize; i += 8) {
        const std::uint64_t word = random();
        std::copy_n(reinterpret_cast<const char*>(&word), 8, data.data() + i);
    }

    const auto gbPerSecond = [](double seconds) {
        return static_cast<double>(kSize) / seconds / 1e9;
    };
    std::cout << "digests over 256 MiB, best of " << runs << ", GB/s (10^9 bytes per second)\n";

    struct Row {
        const char* name;
        DigestKind kind;
        int algorithm;
        std::string (*whole)(const std::string&);
    };
    const Row rows[] = {
        {"MD5   ", DigestKind::Md5, GCRY_MD_MD5, quorvel::convert::md5Text},
        {"CRC-32", DigestKind::Crc32, GCRY_MD_CRC32, quorvel::convert::crc32Text},
    };
    bool agree = true;
    for (const auto& row : rows) {
        std::string wholeText;
        std::string chunkText;
        unsigned char raw[16];
        const double whole = bestSeconds(runs, [&] { wholeText = row.whole(data); });
        const double pieces = bestSeconds(runs, [&] { chunkText = chunked(row.kind, data); });
        const double library = bestSeconds(
            runs, [&] { gcry_md_hash_buffer(row.algorithm, raw, data.data(), data.size()); });
        agree = agree && wholeText == chunkText;
        std::cout << "  " << row.name << "  whole " << gbPerSecond(whole) << "   1 MiB chunks "
                  << gbPerSecond(pieces) << "   gcry_md_hash_buffer " << gbPerSecond(library)
                  << "\n";
    }
    std::cout << "  whole and chunked texts " << (agree ? "agree" : "DIFFER") << "\n";
    return agree ? 0 : 1;
}
