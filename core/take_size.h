// How many files a thread of a parallel digest takes at a time, learnt from
// how long its last ones took: while files take a few microseconds (empty
// or small ones), taking and handing back each one on its own costs more
// than digesting it, so a thread takes as many as fit in kTime by its last
// files, and one at a time while files take long (or as many as the
// thread's digest reads side by side: least).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace kelvash {

class TakeSize {
public:
    static constexpr size_t kMost = 64;
    static constexpr std::chrono::microseconds kTime{200};

    // most: never more than this (nor kMost); least: never fewer (unless
    // most is fewer).
    explicit TakeSize(size_t most, size_t least = 1)
        : most_(std::clamp<size_t>(most, 1, kMost)), least_(std::clamp<size_t>(least, 1, most_)), files_(least_)
    {
    }

    size_t Files() const { return files_; }

    // count files took this long. Grows at most twofold a time, so one quick
    // file does not make a large take of slow ones; shrinks at once.
    void Learn(size_t count, std::chrono::steady_clock::duration took)
    {
        if (count == 0) return;
        using std::chrono::nanoseconds;
        const int64_t each = std::max<int64_t>(
            1, std::chrono::duration_cast<nanoseconds>(took).count() / static_cast<int64_t>(count));
        const int64_t fits = nanoseconds(kTime).count() / each;
        files_ = std::clamp<size_t>(static_cast<size_t>(fits), least_, std::max(least_, std::min(most_, files_ * 2)));
    }

private:
    size_t most_;
    size_t least_;
    size_t files_;
};

}  // namespace kelvash
