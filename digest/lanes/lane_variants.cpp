/*
 * Builds, for each algorithm with lanes, one static table of lane variants: a portable variant
 * first, then on x86-64 an AVX2 and an AVX-512 variant whose kernels KernelsOf picks per
 * algorithm. Every variant keeps its chaining words word-major, word w of lane l at chains[w *
 * lanes + l]. The exported LaneVariants specializations hand out spans over those tables. The
 * portable variant runs on any CPU, while the vector ones run only when their runs test passes on
 * the detected features.
 */
#include "digest/lanes/lane_variants.h"

#include "digest/lanes/lane_kernels.h"
#include "digest/wipe.h"

namespace kelvash::lanes {
namespace {

// Both the lane count and the row stride of the portable chain layout; OneByOne indexes with it.
constexpr size_t kPortableLanes = 4;

// The portable variant: each busy lane on the single-stream engine in turn,
// its chaining words taken out of the word-major rows and put back.
template <typename Traits>
void OneByOne(typename Traits::Word* chains, const uint8_t* const* blocks, uint32_t active, size_t count)
{
    // The compressor matching the single-stream engine's current implementation name, or the first
    // variant if no name matches.
    const auto compress = SingleCompress<Traits>();
    typename Traits::Word chain[Traits::kChainWords];
    for (size_t l = 0; l < kPortableLanes; ++l) {
        // An inactive lane keeps its chaining words, and its block pointer is never read.
        if (!(active >> l & 1)) continue;
        // Lane 2's word 1, for example, sits at chains[1 * 4 + 2] = chains[6].
        for (size_t w = 0; w < Traits::kChainWords; ++w) chain[w] = chains[w * kPortableLanes + l];
        compress(chain, blocks[l], count);
        for (size_t w = 0; w < Traits::kChainWords; ++w) chains[w * kPortableLanes + l] = chain[w];
    }
    // Clears the stack copy of the last lane's chaining words.
    SecureWipe(chain, sizeof chain);
}

#if defined(__x86_64__)
bool RunsAvx2(const cpu::Features& f) { return f.avx2; }
// All three extensions are needed because the AVX-512 kernels are compiled for that target set.
bool RunsAvx512(const cpu::Features& f) { return f.avx512f && f.avx512bw && f.avx512vl; }

template <typename Word>
struct VectorKernels {
    LaneCompress<Word> avx2;
    LaneCompress<Word> avx512;
};

template <typename Traits>
VectorKernels<typename Traits::Word> KernelsOf();
template <>
VectorKernels<uint32_t> KernelsOf<Md5Traits>() { return {&Md5LanesAvx2, &Md5LanesAvx512}; }
template <>
VectorKernels<uint32_t> KernelsOf<Ripemd128Traits>() { return {&Ripemd128LanesAvx2, &Ripemd128LanesAvx512}; }
template <>
VectorKernels<uint32_t> KernelsOf<Ripemd160Traits>() { return {&Ripemd160LanesAvx2, &Ripemd160LanesAvx512}; }
template <>
VectorKernels<uint32_t> KernelsOf<Sha1Traits>() { return {&Sha1LanesAvx2, &Sha1LanesAvx512}; }
template <>
VectorKernels<uint32_t> KernelsOf<Sha256Traits>() { return {&Sha256LanesAvx2, &Sha256LanesAvx512}; }
template <>
VectorKernels<uint64_t> KernelsOf<Sha512Traits>() { return {&Sha512LanesAvx2, &Sha512LanesAvx512}; }
#endif

template <typename Traits>
std::span<const LaneVariant<typename Traits::Word>> VariantsOf()
{
    using Word = typename Traits::Word;
    // Function-local static, built once, so the returned span stays valid for the rest of the
    // program.
    static const LaneVariant<Word> variants[] = {
        {"portable x4", kPortableLanes, &OneByOne<Traits>, &AlwaysRuns},
#if defined(__x86_64__)
        // A 256-bit register holds 8 words of 32 bits or 4 of 64; 512 bits twice that.
        {sizeof(Word) == 4 ? "avx2 x8" : "avx2 x4", 32 / sizeof(Word), KernelsOf<Traits>().avx2, &RunsAvx2},
        {sizeof(Word) == 4 ? "avx512 x16" : "avx512 x8", 64 / sizeof(Word), KernelsOf<Traits>().avx512,
         &RunsAvx512},
#endif
    };
    // The span's size is 1 without x86-64 and 3 with it.
    return variants;
}

}  // namespace

template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Md5Traits>() { return VariantsOf<Md5Traits>(); }
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Ripemd128Traits>() { return VariantsOf<Ripemd128Traits>(); }
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Ripemd160Traits>() { return VariantsOf<Ripemd160Traits>(); }
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Sha1Traits>() { return VariantsOf<Sha1Traits>(); }
template <>
std::span<const LaneVariant<uint32_t>> LaneVariants<Sha256Traits>() { return VariantsOf<Sha256Traits>(); }
template <>
std::span<const LaneVariant<uint64_t>> LaneVariants<Sha512Traits>() { return VariantsOf<Sha512Traits>(); }

}  // namespace kelvash::lanes
