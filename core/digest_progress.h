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
    std::atomic<bool> bytesCounted{false};  // bytesTotal holds every file's size
    // Of the files whose digests were known (a cache): in the total, never
    // read.
    std::atomic<uint64_t> bytesCached{0};
};

// What a progress line shows, taken at one moment.
struct ProgressFigures {
    uint64_t filesDone = 0;
    uint64_t filesTotal = 0;
    uint64_t bytesDone = 0;   // never above bytesTotal once that is known
    uint64_t bytesTotal = 0;
    double bytesPerSecond = 0;
    double secondsLeft = -1;  // unknown while negative
    bool bytesCounted = false;  // bytesTotal is the whole run's (it may be 0)
};
ProgressFigures FiguresOf(const DigestProgress& progress, double seconds);

// What a file costs beside its bytes (opening, asking its size, closing),
// as the bytes read in that time: without it a run of many tiny files
// would stand still on the bar, and with it a large file still outweighs
// hundreds of small ones.
inline constexpr uint64_t kFileWeightBytes = 64 * 1024;
// The share of the run done, 0 to 100: bytes read plus kFileWeightBytes a
// file done, of all bytes plus kFileWeightBytes a file. 0 while the byte
// total is not known: a share of files alone would run far ahead of a
// large file and fall back once the sizes came.
int ProgressPercent(const ProgressFigures& figures);

// "512 B", "1.5 KiB" ... "2.0 TiB".
std::string ByteCountText(uint64_t bytes);
// "m:ss", or "h:mm:ss" from an hour on.
std::string DurationText(double seconds);

}  // namespace kelvash
