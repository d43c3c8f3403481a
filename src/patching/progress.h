#pragma once
// How long work (a digest over a large range, a backup copy, a restore)
// tells whoever shows it how far it has come.

#include <cstdint>

namespace quorvel::patching {

struct Progress {
    virtual ~Progress() = default;
    // Told the share of the current work done, 0 to 100, rising, on the
    // thread doing the work; 100 when it ends.
    virtual void report(int percent) = 0;
};

// Turns byte counts into percentages for a Progress, passing each
// percentage on once; does nothing without one.
class PercentReporter {
public:
    explicit PercentReporter(Progress* progress) : progress_(progress) {}

    // Tells the progress `done` of `total` bytes when the percentage rose;
    // a total of 0 or less counts as finished.
    void bytesDone(std::int64_t done, std::int64_t total) {
        if (progress_ == nullptr) return;
        const int percent = total <= 0 ? 100 : static_cast<int>(done * 100 / total);
        if (percent <= last_) return;
        last_ = percent;
        progress_->report(percent);
    }

private:
    Progress* progress_;
    int last_ = -1;
};

}  // namespace quorvel::patching
