#include "digest/engine_variants.h"

#include <array>
#include <chrono>
#include <limits>
#include <vector>

namespace kelvash {

namespace {

// Rounds of every variant in turn: a moment when another program had the
// CPU spoils one round of one variant, and the shortest time ignores it.
constexpr int kRounds = 5;

}  // namespace

const uint8_t* MeasureSample()
{
    static const std::array<uint8_t, kMeasureBytes> sample = [] {
        std::array<uint8_t, kMeasureBytes> bytes{};
        uint32_t x = 0x9E3779B9u;
        for (uint8_t& b : bytes) {
            x = x * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(x >> 24);
        }
        return bytes;
    }();
    return sample.data();
}

size_t FastestVariantIndex(size_t count, const std::function<bool(size_t)>& runnable,
                           const std::function<void(size_t)>& run)
{
    std::vector<size_t> candidates;
    for (size_t i = 0; i < count; ++i)
        if (i == 0 || runnable(i)) candidates.push_back(i);
    if (candidates.size() == 1) return candidates.front();
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::duration> shortest(count, Clock::duration::max());
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i : candidates) {
            const auto start = Clock::now();
            run(i);
            shortest[i] = std::min(shortest[i], Clock::now() - start);
        }
    }
    // Variants within a few per cent of each other are as fast: then the
    // one the flags prefer (the last) stays, so the choice does not flip
    // from one run to the next.
    size_t fastest = candidates.back();
    for (size_t i : candidates)
        if (shortest[i] * 103 / 100 < shortest[fastest]) fastest = i;
    return fastest;
}

}  // namespace kelvash
