#include <gtest/gtest.h>

#include <chrono>

#include "core/take_size.h"

namespace kelvash {
namespace {

using std::chrono::microseconds;

// A thread takes one file at a time while files take long, grows its take
// at most twofold a time while they are quick, and drops back at once.
TEST(TakeSize, GrowsTwofoldWhileQuickAndDropsAtOnce)
{
    const struct {
        size_t most;
        size_t least;
        microseconds each;  // what every file takes
        std::vector<size_t> takes;  // the take before each lesson, then the last
    } cases[] = {
        {64, 1, microseconds(1), {1, 2, 4, 8, 16, 32, 64, 64}},
        {10, 1, microseconds(1), {1, 2, 4, 8, 10, 10}},
        {64, 1, microseconds(40), {1, 2, 4, 5, 5}},  // 200 µs hold five
        {64, 1, microseconds(5000), {1, 1, 1}},
        {0, 1, microseconds(1), {1, 1}},  // never none
        // Files read side by side: never fewer than the digest takes at once.
        {64, 16, microseconds(5000), {16, 16, 16}},
        {64, 16, microseconds(1), {16, 32, 64, 64}},
        {10, 16, microseconds(5000), {10, 10}},  // the ring's share comes first
    };
    for (const auto& c : cases) {
        TakeSize size(c.most, c.least);
        std::vector<size_t> seen{size.Files()};
        while (seen.size() < c.takes.size()) {
            size.Learn(size.Files(), c.each * static_cast<int>(size.Files()));
            seen.push_back(size.Files());
        }
        EXPECT_EQ(seen, c.takes) << c.most << " at most, " << c.least << " at least, " << c.each.count() << " µs a file";
    }
    TakeSize size(64);
    for (int i = 0; i < 6; ++i) size.Learn(size.Files(), microseconds(1) * static_cast<int>(size.Files()));
    ASSERT_EQ(size.Files(), 64u);
    size.Learn(1, std::chrono::milliseconds(3));
    EXPECT_EQ(size.Files(), 1u) << "one slow file drops the take at once";
    size.Learn(0, microseconds(0));
    EXPECT_EQ(size.Files(), 1u) << "nothing done teaches nothing";
}

}  // namespace
}  // namespace kelvash
