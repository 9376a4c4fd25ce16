// How far a run of digests has come, shared between the threads that do it
// and whoever shows it: files done of total, bytes read of total, speed and
// time left, and the texts of sizes and durations the progress shows.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "digest/io/read_control.h"

namespace kelvash {

struct DigestProgress {
    TReadControl reading;  // the stop, and the bytes the engines read
    std::atomic<uint64_t> filesDone{0};
    std::atomic<uint64_t> filesTotal{0};
    std::atomic<uint64_t> bytesTotal{0};  // 0 until the sizes are known
    // Of the files whose digests were known (a cache): in the total, never
    // read.
    std::atomic<uint64_t> bytesKnown{0};
};

// What a progress line shows, taken at one moment.
struct ProgressFigures {
    uint64_t filesDone = 0;
    uint64_t filesTotal = 0;
    uint64_t bytesDone = 0;   // never above bytesTotal once that is known
    uint64_t bytesTotal = 0;
    double bytesPerSecond = 0;
    double secondsLeft = -1;  // unknown while negative
};
ProgressFigures FiguresOf(const DigestProgress& progress, double seconds);

// "512 B", "1.5 KiB" ... "2.0 TiB".
std::string ByteCountText(uint64_t bytes);
// "m:ss", or "h:mm:ss" from an hour on.
std::string DurationText(double seconds);

}  // namespace kelvash
