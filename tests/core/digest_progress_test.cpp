// The figures and texts of a run's progress.
#include <gtest/gtest.h>

#include "core/digest_progress.h"

namespace kelvash {
namespace {

TEST(DigestProgress, FiguresTellSpeedAndTimeLeftAndNeverPassTheTotal)
{
    DigestProgress p;
    p.filesTotal = 10;
    p.filesDone = 4;
    p.reading.bytesRead = 300;
    ProgressFigures f = FiguresOf(p, 2.0);
    EXPECT_EQ(f.filesDone, 4u);
    EXPECT_EQ(f.filesTotal, 10u);
    EXPECT_DOUBLE_EQ(f.bytesPerSecond, 150.0);
    EXPECT_LT(f.secondsLeft, 0);  // no total yet: no time left

    p.bytesTotal = 900;
    f = FiguresOf(p, 2.0);
    EXPECT_DOUBLE_EQ(f.secondsLeft, 4.0);

    p.reading.bytesRead = 1000;  // a file grew while it was read
    f = FiguresOf(p, 2.0);
    EXPECT_EQ(f.bytesDone, 900u);
    EXPECT_DOUBLE_EQ(f.secondsLeft, 0.0);

    f = FiguresOf(p, 0.0);
    EXPECT_EQ(f.bytesPerSecond, 0.0);
    EXPECT_LT(f.secondsLeft, 0);

    // Files whose digests were known are never read: only the rest counts.
    p.reading.bytesRead = 300;
    p.bytesKnown = 600;
    f = FiguresOf(p, 2.0);
    EXPECT_EQ(f.bytesTotal, 300u);
    EXPECT_EQ(f.bytesDone, 300u);
    EXPECT_DOUBLE_EQ(f.secondsLeft, 0.0);
    p.bytesKnown = 900;  // all known: nothing to read, no total to show
    EXPECT_EQ(FiguresOf(p, 2.0).bytesTotal, 0u);
}

TEST(DigestProgress, SizeAndDurationTexts)
{
    const std::pair<uint64_t, const char*> sizes[] = {
        {0, "0 B"}, {1023, "1023 B"}, {1024, "1.0 KiB"}, {1536, "1.5 KiB"},
        {uint64_t{8} << 30, "8.0 GiB"}, {uint64_t{3} << 40, "3.0 TiB"}, {uint64_t{5000} << 40, "5000.0 TiB"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(ByteCountText(bytes), text) << bytes;
    const std::pair<double, const char*> durations[] = {
        {0, "0:00"}, {-3, "0:00"}, {59.4, "0:59"}, {59.6, "1:00"}, {3599, "59:59"}, {3600, "1:00:00"}, {90061, "25:01:01"},
    };
    for (const auto& [seconds, text] : durations) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

}  // namespace
}  // namespace kelvash
