#include "patching/journal.h"

#include <cstring>
#include <optional>

#include "convert/digest.h"
#include "convert/hex.h"

namespace quorvel::patching::journal {
namespace {

constexpr char kMark[] = "QVJ1";
constexpr std::size_t kMarkSize = 4;
constexpr std::size_t kHeadSize = kMarkSize + 1 + 4;  // mark, kind, payload size
constexpr std::size_t kCrcSize = 4;

void putUnsigned(ByteString& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putBytes(ByteString& out, std::string_view bytes) {
    putUnsigned(out, bytes.size(), 4);
    out += bytes;
}

// The zip CRC-32 of `bytes`, as its four bytes least significant first
// (the order the digest's hex text gives them).
ByteString crcOf(std::string_view bytes) {
    convert::Digest digest(convert::DigestKind::Crc32);
    digest.feed(bytes.data(), bytes.size());
    return convert::hexToBytes(digest.finish());
}

// Reads the payload's fields in order; any read past its end fails the
// whole payload.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint64_t> number(int size) {
        if (bytes_.size() - at_ < static_cast<std::size_t>(size)) return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        }
        at_ += static_cast<std::size_t>(size);
        return value;
    }

    std::optional<std::string_view> bytes() {
        const auto size = number(4);
        if (!size || bytes_.size() - at_ < *size) return std::nullopt;
        const std::string_view part = bytes_.substr(at_, *size);
        at_ += *size;
        return part;
    }

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::optional<Record> decodePayload(RecordKind kind, std::string_view payload) {
    Reader reader(payload);
    Record record;
    record.kind = kind;
    const auto length = reader.number(8);
    const auto description = reader.bytes();
    const auto count = reader.number(4);
    if (!length || !description || !count) return std::nullopt;
    record.length = static_cast<std::int64_t>(*length);
    record.description = Text(*description);
    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto offset = reader.number(8);
        const auto bytes = reader.bytes();
        if (!offset || !bytes) return std::nullopt;
        record.ranges.push_back({static_cast<std::int64_t>(*offset), ByteString(*bytes)});
    }
    if (!reader.atEnd()) return std::nullopt;
    return record;
}

bool knownKind(std::uint8_t kind) {
    return kind >= static_cast<std::uint8_t>(RecordKind::PickBegun) &&
           kind <= static_cast<std::uint8_t>(RecordKind::RestoreBegun);
}

}  // namespace

ByteString encode(const Record& record) {
    ByteString payload;
    putUnsigned(payload, static_cast<std::uint64_t>(record.length), 8);
    putBytes(payload, record.description);
    putUnsigned(payload, record.ranges.size(), 4);
    for (const Range& range : record.ranges) {
        putUnsigned(payload, static_cast<std::uint64_t>(range.offset), 8);
        putBytes(payload, range.bytes);
    }
    ByteString checked;
    checked += static_cast<char>(record.kind);
    putUnsigned(checked, payload.size(), 4);
    checked += payload;
    ByteString out(kMark, kMarkSize);
    out += checked;
    out += crcOf(checked);
    return out;
}

Contents decode(std::string_view bytes) {
    Contents contents;
    std::size_t at = 0;
    while (bytes.size() - at >= kHeadSize + kCrcSize) {
        if (std::memcmp(bytes.data() + at, kMark, kMarkSize) != 0) break;
        Reader head(bytes.substr(at + kMarkSize, 5));
        const auto kind = static_cast<std::uint8_t>(*head.number(1));
        const std::uint64_t payloadSize = *head.number(4);
        if (!knownKind(kind) || payloadSize > bytes.size() - at - kHeadSize - kCrcSize) break;
        const std::string_view checked = bytes.substr(at + kMarkSize, 5 + payloadSize);
        const std::string_view crc = bytes.substr(at + kHeadSize + payloadSize, kCrcSize);
        if (crcOf(checked) != crc) break;
        const auto record = decodePayload(static_cast<RecordKind>(kind), checked.substr(5));
        if (!record) break;
        contents.entries.push_back({*record, static_cast<std::int64_t>(at)});
        at += kHeadSize + payloadSize + kCrcSize;
    }
    contents.wholeLength = static_cast<std::int64_t>(at);
    return contents;
}

History readHistory(const Contents& contents) {
    History history;
    const std::vector<Entry>& entries = contents.entries;
    std::size_t i = 0;
    const auto endAt = [&](std::size_t index) {
        return index < entries.size() ? entries[index].at : contents.wholeLength;
    };
    while (i < entries.size()) {
        const Entry& entry = entries[i];
        if (entry.record.kind == RecordKind::PickBegun) {
            if (i + 1 < entries.size() && entries[i + 1].record.kind == RecordKind::PickDone) {
                history.picks.push_back({entry.record, entries[i + 1].record, entry.at});
                i += 2;
                continue;
            }
            history.unfinished = Unfinished::Pick;
            history.interruptedPick = entry.record;
            history.unfinishedAt = entry.at;
            ++i;
        } else if (entry.record.kind == RecordKind::UndoBegun && !history.picks.empty()) {
            history.unfinished = Unfinished::Undo;
            history.unfinishedAt = history.picks.back().at;
            ++i;
        } else if (entry.record.kind == RecordKind::RestoreBegun) {
            history.unfinished = Unfinished::Restore;
            history.unfinishedAt = 0;
            ++i;
        }
        break;  // an unfinished operation, or a record out of order
    }
    history.usedLength = endAt(i);
    return history;
}

}  // namespace quorvel::patching::journal
