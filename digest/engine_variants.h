// An engine's implementations side by side: the portable one first, then
// accelerated ones, each with the test that says whether this processor can
// run it; the one that runs is the fastest of them measured at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "digest/cpu_features.h"

namespace kelvash {

template <typename Fn>
struct EngineVariant {
    std::string_view name;
    Fn fn;
    bool (*runs)(const cpu::Features&);
};

inline bool AlwaysRuns(const cpu::Features&) { return true; }

// Which variant is fastest depends on the processor, not only on its flags
// (Tiger's bmi1 form ran 12 % slower than the portable one on a Xeon with
// AVX-512), so it is measured: every variant this processor can run runs a
// few microseconds on the same input, in turns with the others, several
// rounds, and the shortest time wins (within 3 % the one the flags prefer,
// the last, stays). run(i) runs variant i once; the index of the fastest
// comes back (0 when only the portable one runs).
size_t FastestVariantIndex(size_t count, const std::function<bool(size_t)>& runnable,
                           const std::function<void(size_t)>& run);

// kMeasureBytes of fixed pseudo-random bytes to time the variants on.
inline constexpr size_t kMeasureBytes = 4096;
const uint8_t* MeasureSample();

// The variant to run now: the one measured fastest (measured is the
// caller's cached FastestVariantIndex), or the portable one while the tests
// force it.
template <typename Fn>
const EngineVariant<Fn>& ChosenVariant(std::span<const EngineVariant<Fn>> variants, size_t measured)
{
    return cpu::PortableForced() ? variants.front() : variants[measured];
}

// Compression of whole blocks straight into the chaining words.
using Compress32 = void (*)(uint32_t* chain, const uint8_t* blocks, size_t count);
using Compress64 = void (*)(uint64_t* chain, const uint8_t* blocks, size_t count);

// FastestVariantIndex for compressors of blockBytes-byte blocks: each
// compresses the blocks of MeasureSample() into the same chaining words.
template <typename Word>
size_t FastestCompressor(std::span<const EngineVariant<void (*)(Word*, const uint8_t*, size_t)>> variants,
                         size_t blockBytes)
{
    Word chain[16] = {};
    const uint8_t* sample = MeasureSample();
    return FastestVariantIndex(
        variants.size(), [&](size_t i) { return variants[i].runs(cpu::Detected()); },
        [&](size_t i) { variants[i].fn(chain, sample, kMeasureBytes / blockBytes); });
}

}  // namespace kelvash
