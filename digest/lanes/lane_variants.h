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

inline constexpr LaneAlgorithm<Md5Traits> kMd5Lanes{{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}, 4};
inline constexpr LaneAlgorithm<Ripemd128Traits> kRipemd128Lanes{{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476},
                                                                4};
inline constexpr LaneAlgorithm<Ripemd160Traits> kRipemd160Lanes{
    {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}, 5};
inline constexpr LaneAlgorithm<Sha1Traits> kSha1Lanes{{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0},
                                                      5};
inline constexpr LaneAlgorithm<Sha256Traits> kSha256Lanes{
    {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19}, 8};
inline constexpr LaneAlgorithm<Sha512Traits> kSha384Lanes{
    {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939, 0x67332667ffc00b31,
     0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4},
    6};
inline constexpr LaneAlgorithm<Sha512Traits> kSha512Lanes{
    {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1, 0x510e527fade682d1,
     0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179},
    8};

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
