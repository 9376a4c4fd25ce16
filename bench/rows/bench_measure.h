// What the row benches measure with: heap in use, elapsed milliseconds and
// the median of a few timed rounds.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace kelvash::bench {

// Small blocks in use plus the large ones malloc maps on its own.
inline size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

inline double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The median of rounds timed runs of run, in milliseconds.
template <class F>
double MedianMs(int rounds, F&& run)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace kelvash::bench
