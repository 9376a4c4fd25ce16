// An engine's implementations side by side: the portable one first, then
// accelerated ones in order of preference, each with the test that says
// whether this processor can run it.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The best variant the usable features allow: the last one whose test passes.
template <typename Fn>
const EngineVariant<Fn>& PickVariant(std::span<const EngineVariant<Fn>> variants)
{
    const cpu::Features& f = cpu::Usable();
    const EngineVariant<Fn>* best = &variants.front();
    for (const auto& v : variants)
        if (v.runs(f)) best = &v;
    return *best;
}

// Compression of whole blocks straight into the chaining words.
using Compress32 = void (*)(uint32_t* chain, const uint8_t* blocks, size_t count);
using Compress64 = void (*)(uint64_t* chain, const uint8_t* blocks, size_t count);

}  // namespace kelvash
