/*
 * Takes one snapshot of the shared counters and derives the shown figures from it. It also formats
 * sizes and durations as text. Each counter is loaded on its own, so a snapshot may mix moments,
 * and clamps keep the figures in range.
 */
#include "core/digest_progress.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace kelvash {

ProgressFigures FiguresOf(const DigestProgress& progress, double seconds)
{
    ProgressFigures f;
    f.filesDone = progress.filesDone.load();
    f.filesTotal = progress.filesTotal.load();
    // Only what is to be read counts.
    const uint64_t total = progress.bytesTotal.load(), known = progress.bytesCached.load();
    // Example: 10 GiB in all with 4 GiB cached leaves 6 GiB to read.
    f.bytesTotal = total > known ? total - known : 0;
    f.bytesCounted = progress.bytesCounted.load();
    f.bytesDone = progress.reading.bytesRead.load();
    // Files that grew while they were read do not take the figure past 100 %.
    if (f.bytesTotal || f.bytesCounted) f.bytesDone = std::min(f.bytesDone, f.bytesTotal);
    f.bytesPerSecond = seconds > 0 ? static_cast<double>(f.bytesDone) / seconds : 0;
    if (f.bytesTotal && f.bytesPerSecond > 0)
        f.secondsLeft = static_cast<double>(f.bytesTotal - f.bytesDone) / f.bytesPerSecond;
    return f;
}

int ProgressPercent(const ProgressFigures& f)
{
    if (!f.bytesCounted || f.filesTotal == 0) return 0;
    // In double: a total of many TiB times 100 must not overflow.
    const double done = static_cast<double>(std::min(f.bytesDone, f.bytesTotal)) +
                        static_cast<double>(std::min(f.filesDone, f.filesTotal)) * kFileWeightBytes;
    const double total = static_cast<double>(f.bytesTotal) + static_cast<double>(f.filesTotal) * kFileWeightBytes;
    // Because filesTotal is above 0, total is at least kFileWeightBytes. Example: with 1 of 2
    // files done and 1 MiB of 3 MiB read, (1 MiB + 64 KiB) / (3 MiB + 128 KiB) gives 34.
    return static_cast<int>(done * 100 / total);
}

std::string ByteCountText(uint64_t bytes)
{
    static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    double v = static_cast<double>(bytes);
    int unit = 0;
    // Stops at TiB. Example: 1536 bytes gives 1.5 KiB.
    while (v >= 1024 && unit < 4) {
        v /= 1024;
        ++unit;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, unit == 0 ? "%.0f %s" : "%.1f %s", v, kUnits[unit]);
    return buf;
}

std::string DurationText(double seconds)
{
    // Rounded to the nearest second, with negatives as 0. Example: 3725.4 gives 1:02:05.
    const auto s = static_cast<uint64_t>(std::max(0.0, seconds) + 0.5);
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%" PRIu64 ":%02" PRIu64, s / 60, s % 60);
    return buf;
}

}  // namespace kelvash
