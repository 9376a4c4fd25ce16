// OrderedDelivery: outcomes handed back by several threads in any order
// reach the caller in list order, each its own, and a stop ends every wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/ordered_delivery.h"

namespace kelvash {
namespace {

// Threads that take groups of outcomes in turn (as the digest threads take
// jobs), fill them, and hand them back one by one in a shuffled order.
// handed[i] is set just before outcome i is handed back.
class ShuffledHands {
public:
    ShuffledHands(OrderedDelivery& delivery, size_t count, size_t group, unsigned threads)
        : handed_(count)
    {
        for (unsigned w = 0; w < threads; ++w) {
            threads_.emplace_back([this, &delivery, count, group, w] {
                std::mt19937 rng(w);
                for (;;) {
                    const size_t first = next_.fetch_add(group);
                    if (first >= count) return;
                    const size_t end = std::min(count, first + group);
                    if (!delivery.WaitForRoom(end)) return;
                    std::vector<size_t> order(end - first);
                    std::iota(order.begin(), order.end(), first);
                    std::shuffle(order.begin(), order.end(), rng);
                    for (const size_t i : order) delivery.Slot(i).result.text = std::to_string(i);
                    for (const size_t i : order) {
                        handed_[i] = true;
                        delivery.HandBack(i);
                    }
                }
            });
        }
    }
    bool Handed(size_t i) const { return handed_[i]; }

private:
    std::vector<std::atomic<bool>> handed_;
    std::atomic<size_t> next_{0};
    std::vector<std::jthread> threads_;  // last: joined before the rest goes
};

TEST(OrderedDelivery, OutcomesHandedBackInAnyOrderArriveInListOrder)
{
    const struct {
        size_t count, room, group;
        unsigned threads;
    } cases[] = {
        {1, 1024, 1, 1},    // one outcome
        {500, 8, 4, 2},     // the ring goes round many times
        {500, 16, 8, 4},    // more threads than the ring has groups
        {3000, 1024, 64, 3},
        {300, 1024, 300, 1},  // one group of all, handed back shuffled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " outcomes, room " + std::to_string(c.room) + ", groups of " +
                     std::to_string(c.group) + ", " + std::to_string(c.threads) + " threads");
        OrderedDelivery delivery(c.count, c.room);
        ShuffledHands hands(delivery, c.count, c.group, c.threads);
        size_t next = 0;
        delivery.Deliver([&](size_t i, FileDigestOutcome& o) {
            EXPECT_EQ(i, next++);
            EXPECT_TRUE(hands.Handed(i)) << "delivered before it was handed back";
            EXPECT_EQ(o.result.text, std::to_string(i));
            return true;
        });
        EXPECT_EQ(next, c.count);
    }
}

// A caller that stops, and a stop from elsewhere, end the waits on both
// sides: threads waiting for room give up, and Deliver returns.
TEST(OrderedDelivery, AStopEndsEveryWait)
{
    {
        OrderedDelivery delivery(1000, 8);
        ShuffledHands hands(delivery, 1000, 4, 3);
        size_t delivered = 0;
        delivery.Deliver([&](size_t i, FileDigestOutcome&) {
            ++delivered;
            return i < 20;
        });
        EXPECT_EQ(delivered, 21u);
        delivery.Stop();  // the threads waiting for room return
    }
    {
        // Nothing is ever handed back: only the stop ends the caller's wait.
        OrderedDelivery delivery(10);
        std::jthread stopper([&] { delivery.Stop(); });
        size_t delivered = 0;
        delivery.Deliver([&](size_t, FileDigestOutcome&) {
            ++delivered;
            return true;
        });
        EXPECT_EQ(delivered, 0u);
        EXPECT_FALSE(delivery.WaitForRoom(1));
    }
}

}  // namespace
}  // namespace kelvash
