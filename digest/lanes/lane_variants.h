// The lane variants of each algorithm and the single-stream compressor
// they are measured against. Only the lane engine's sources include this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "digest/algorithms.h"
#include "digest/cpu_features.h"
#include "digest/md5.h"
#include "digest/ripemd128.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest/sha512.h"

namespace kelvash::lanes {

template <typename Word>
using LaneCompress = void (*)(Word* chains, const uint8_t* const* blocks, uint32_t active, size_t count);

template <typename Word>
struct LaneVariant {
    std::string_view name;
    size_t lanes;
    LaneCompress<Word> fn;
    bool (*runs)(const cpu::Features&);
};

// "portable x4" first, then those with vector instructions.
template <typename Traits>
std::span<const LaneVariant<typename Traits::Word>> LaneVariants();
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Md5Traits>();
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Ripemd128Traits>();
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Ripemd160Traits>();
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Sha1Traits>();
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Sha256Traits>();
template <>
std::span<const LaneVariant<uint64_t>> LaneVariants<Sha512Traits>();

// The single-stream engine's compressor as it runs now (the portable one
// while the tests force it).
template <typename Traits>
typename THC_mdhash<Traits>::CompressFn SingleCompress()
{
    const std::string_view name = THC_mdhash<Traits>::ImplementationName();
    for (const auto& v : Traits::Variants())
        if (v.name == name) return v.fn;
    return Traits::Variants().front().fn;
}

// An algorithm's start and output: its initial chaining words and how many
// of them make the digest.
template <typename T>
struct LaneAlgorithm {
    using Traits = T;
    std::array<typename T::Word, T::kChainWords> initial;
    size_t digestWords;
};

inline constexpr LaneAlgorithm<Md5Traits> kMd5Lanes{kMd5Initial, 4};
inline constexpr LaneAlgorithm<Ripemd128Traits> kRipemd128Lanes{kRipemd128Initial, 4};
inline constexpr LaneAlgorithm<Ripemd160Traits> kRipemd160Lanes{kRipemd160Initial, 5};
inline constexpr LaneAlgorithm<Sha1Traits> kSha1Lanes{kSha1Initial, 5};
inline constexpr LaneAlgorithm<Sha256Traits> kSha256Lanes{kSha256Initial, 8};
inline constexpr LaneAlgorithm<Sha512Traits> kSha384Lanes{kSha384Initial, 6};
inline constexpr LaneAlgorithm<Sha512Traits> kSha512Lanes{kSha512Initial, 8};

// Calls f with the algorithm's LaneAlgorithm; the value of R() for the
// algorithms without lanes (CRC-32, Tiger).
template <typename R, typename F>
R WithLaneAlgorithm(AlgorithmId id, F f)
{
    switch (id) {
    case AlgorithmId::Md5: return f(kMd5Lanes);
    case AlgorithmId::Ripemd128: return f(kRipemd128Lanes);
    case AlgorithmId::Ripemd160: return f(kRipemd160Lanes);
    case AlgorithmId::Sha1: return f(kSha1Lanes);
    case AlgorithmId::Sha256: return f(kSha256Lanes);
    case AlgorithmId::Sha384: return f(kSha384Lanes);
    case AlgorithmId::Sha512: return f(kSha512Lanes);
    default: return R();
    }
}

}  // namespace kelvash::lanes
