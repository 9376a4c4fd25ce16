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
    p.bytesCached = 600;
    f = FiguresOf(p, 2.0);
    EXPECT_EQ(f.bytesTotal, 300u);
    EXPECT_EQ(f.bytesDone, 300u);
    EXPECT_DOUBLE_EQ(f.secondsLeft, 0.0);
    p.bytesCached = 900;  // all known: nothing to read, no total to show
    EXPECT_EQ(FiguresOf(p, 2.0).bytesTotal, 0u);
}

// The bar's share: bytes with a file's weight beside them, nothing until
// the sizes are known.
TEST(DigestProgress, PercentFollowsBytesWithAWeightForEachFile)
{
    constexpr uint64_t W = kFileWeightBytes;
    constexpr uint64_t GiB = uint64_t{1} << 30;
    struct Case {
        const char* what;
        uint64_t filesDone, filesTotal, bytesDone, bytesTotal;
        bool known;
        int percent;
    };
    const Case cases[] = {
        {"sizes not known yet", 300, 301, GiB, 2 * GiB, false, 0},
        {"no files", 0, 0, 0, 0, true, 0},
        // The case that showed 1 % beside "1.2 GiB of 2.0 GiB": the small
        // files done, the large one read in part.
        {"a large file among small ones", 300, 301, GiB + GiB / 5, 2 * GiB, true, 60},
        {"small files only go by their count", 50, 100, 50 * 10, 100 * 10, true, 50},
        {"empty files", 1, 4, 0, 0, true, 25},
        {"an empty file done beside one of the weight", 1, 2, 0, W, true, 33},
        {"all done", 301, 301, 2 * GiB, 2 * GiB, true, 100},
        {"files that grew are not past the end", 3, 3, 9 * GiB, 2 * GiB, true, 100},
        {"many TiB", 1, 2, uint64_t{3} << 40, uint64_t{6} << 40, true, 50},
    };
    for (const Case& c : cases) {
        ProgressFigures f;
        f.filesDone = c.filesDone;
        f.filesTotal = c.filesTotal;
        f.bytesDone = c.bytesDone;
        f.bytesTotal = c.bytesTotal;
        f.bytesCounted = c.known;
        EXPECT_EQ(ProgressPercent(f), c.percent) << c.what;
    }
}

// The figures say when the byte total is known, also when it is 0.
TEST(DigestProgress, FiguresTellWhenTheSizesAreKnown)
{
    DigestProgress p;
    p.filesTotal = 2;
    p.filesDone = 1;
    EXPECT_FALSE(FiguresOf(p, 1.0).bytesCounted);
    p.bytesCounted = true;
    const ProgressFigures f = FiguresOf(p, 1.0);
    EXPECT_TRUE(f.bytesCounted);
    EXPECT_EQ(ProgressPercent(f), 50);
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
