// The journal's records: what goes in comes out, a record cut short or
// damaged anywhere ends the reading there, and the records read as picks
// and at most one unfinished operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patching/journal.h"

namespace quorvel::patching::journal {
namespace {

using namespace std::string_literals;

Record pickBegun(std::int64_t length, std::int64_t offset, const ByteString& old) {
    return Record{RecordKind::PickBegun, length, "A  [b]", {{offset, old}, {0x1C, "\x01\x02\x03\x04"s}}};
}
Record pickDone(std::int64_t length, std::int64_t offset, const ByteString& now) {
    return Record{RecordKind::PickDone, length, "", {{offset, now}, {0x1C, "\xAA\xBB\xCC\xDD"s}}};
}
Record mark(RecordKind kind) { return Record{kind, 0, "", {}}; }

TEST(Journal, RecordsComeBackAsWritten) {
    const std::vector<Record> records = {
        pickBegun(0x40, 0x3E, "\0\xFF"s),
        pickDone(0x42, 0x3E, "ABCD"),
        Record{RecordKind::PickBegun, 0, "\xD7\xD4\xB6\xAF  [\xBF\xAA]", {}},  // GBK, no ranges
        mark(RecordKind::UndoBegun),
        mark(RecordKind::RestoreBegun),
    };
    ByteString file;
    for (const Record& record : records) file += encode(record);
    const Contents contents = decode(file);
    ASSERT_EQ(contents.entries.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(contents.entries[i].record, records[i]) << i;
    EXPECT_EQ(contents.wholeLength, static_cast<std::int64_t>(file.size()));
    EXPECT_EQ(contents.entries[1].at, static_cast<std::int64_t>(encode(records[0]).size()));
}

TEST(Journal, ARecordCutShortAnywhereEndsTheReading) {
    const ByteString first = encode(pickBegun(8, 2, "xy"));
    const ByteString second = encode(pickDone(8, 2, "AB"));
    for (std::size_t cut = 0; cut < second.size(); ++cut) {
        const Contents contents = decode(first + second.substr(0, cut));
        ASSERT_EQ(contents.entries.size(), 1u) << cut;
        EXPECT_EQ(contents.wholeLength, static_cast<std::int64_t>(first.size())) << cut;
    }
}

TEST(Journal, ADamagedByteAnywhereEndsTheReading) {
    const ByteString first = encode(pickBegun(8, 2, "xy"));
    const ByteString second = encode(pickDone(8, 2, "AB"));
    for (std::size_t at = 0; at < second.size(); ++at) {
        ByteString damaged = first + second;
        damaged[first.size() + at] = static_cast<char>(damaged[first.size() + at] ^ 0x10);
        const Contents contents = decode(damaged);
        EXPECT_EQ(contents.entries.size(), 1u) << at;
        EXPECT_EQ(contents.wholeLength, static_cast<std::int64_t>(first.size())) << at;
    }
}

struct HistoryCase {
    const char* name;
    std::vector<RecordKind> kinds;
    std::size_t picks;
    Unfinished unfinished;
    std::size_t usedRecords;  // how many records are in use
};

class JournalHistory : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(JournalHistory, ReadsPicksThenOneUnfinishedOperation) {
    ByteString file;
    std::vector<std::int64_t> starts;
    for (const RecordKind kind : GetParam().kinds) {
        starts.push_back(static_cast<std::int64_t>(file.size()));
        file += encode(kind == RecordKind::PickBegun  ? pickBegun(8, 2, "xy")
                       : kind == RecordKind::PickDone ? pickDone(8, 2, "AB")
                                                      : mark(kind));
    }
    starts.push_back(static_cast<std::int64_t>(file.size()));
    const History history = readHistory(decode(file));
    EXPECT_EQ(history.picks.size(), GetParam().picks);
    EXPECT_EQ(history.unfinished, GetParam().unfinished);
    EXPECT_EQ(history.usedLength, starts[GetParam().usedRecords]);
    if (GetParam().unfinished == Unfinished::Pick) {
        EXPECT_EQ(history.interruptedPick, pickBegun(8, 2, "xy"));
        EXPECT_EQ(history.unfinishedAt, starts[GetParam().usedRecords - 1]);
    }
    if (GetParam().unfinished == Unfinished::Undo) {
        EXPECT_EQ(history.unfinishedAt, history.picks.back().at);
    }
}

constexpr auto P = RecordKind::PickBegun;
constexpr auto C = RecordKind::PickDone;
constexpr auto U = RecordKind::UndoBegun;
constexpr auto S = RecordKind::RestoreBegun;

INSTANTIATE_TEST_SUITE_P(
    Orders, JournalHistory,
    ::testing::Values(HistoryCase{"Empty", {}, 0, Unfinished::Nothing, 0},
                      HistoryCase{"TwoPicks", {P, C, P, C}, 2, Unfinished::Nothing, 4},
                      HistoryCase{"InterruptedPick", {P, C, P}, 1, Unfinished::Pick, 3},
                      HistoryCase{"InterruptedUndo", {P, C, P, C, U}, 2, Unfinished::Undo, 5},
                      HistoryCase{"InterruptedRestore", {P, C, S}, 1, Unfinished::Restore, 3},
                      HistoryCase{"MarkWithoutPick", {C, P, C}, 0, Unfinished::Nothing, 0},
                      HistoryCase{"UndoWithoutPick", {U}, 0, Unfinished::Nothing, 0},
                      HistoryCase{"AfterAnUnfinishedPick", {P, P, C}, 0, Unfinished::Pick, 1},
                      HistoryCase{"AfterAnUnfinishedUndo", {P, C, U, P, C}, 1, Unfinished::Undo, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::patching::journal
