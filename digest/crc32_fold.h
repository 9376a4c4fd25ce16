// Folding arithmetic shared by the carry-less multiplication kernels.
//
// Bytes loaded into a 128-bit lane stand for a polynomial whose highest
// coefficient is bit 0 (the reflected order of this CRC). Data D bits ahead
// of the next lane is carried forward by multiplying each 64-bit half with
// x^D, reduced modulo P so the product stays within 128 bits; the shifts in
// the exponents below place those products on the same bit positions as
// the lane they are added to. At the end, 128 bits become 32 by two more
// folds and a Barrett reduction.
#pragma once

#include <cstdint>
#include <immintrin.h>

#define KELVASH_TARGET_PCLMUL __attribute__((target("pclmul,sse4.1")))

namespace kelvash::crc32fold {

// x^e mod P, reflected: bit 31-d holds the coefficient of x^d.
constexpr uint32_t XPowMod(unsigned e)
{
    uint32_t v = 0x80000000u;  // x^0
    while (e--) v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
    return v;
}

// The lowest n+1 bits of v in reverse order.
constexpr uint64_t Reflect(uint64_t v, int n)
{
    uint64_t r = 0;
    for (int i = 0; i <= n; ++i)
        if (v >> i & 1) r |= uint64_t{1} << (n - i);
    return r;
}

constexpr uint64_t kPoly = 0x104C11DB7;  // P with its x^32 term

// floor(x^64 / P), degree 32.
constexpr uint64_t BarrettQuotient()
{
    uint64_t q = uint64_t{1} << 32;
    uint64_t r = (kPoly ^ (uint64_t{1} << 32)) << 32;  // x^64 - x^32 * P
    for (int i = 63; i >= 32; --i) {
        if (r >> i & 1) {
            q |= uint64_t{1} << (i - 32);
            r ^= kPoly << (i - 32);
        }
    }
    return q;
}

// Multipliers for the low and high halves of a lane that moves `bytes`
// bytes forward.
struct FoldPair {
    uint64_t low;
    uint64_t high;
};

constexpr FoldPair FoldBy(unsigned bytes)
{
    return {uint64_t{XPowMod(bytes * 8 + 63)} << 32, uint64_t{XPowMod(bytes * 8 - 1)} << 32};
}

// Reduction constants: x^96 and x^64 mod P, quotient and P, each as 33
// reflected bits.
constexpr uint64_t kX96 = uint64_t{XPowMod(96)} << 1;
constexpr uint64_t kX64 = uint64_t{XPowMod(64)} << 1;
constexpr uint64_t kMu = Reflect(BarrettQuotient(), 32);
constexpr uint64_t kPolyReflected = Reflect(kPoly, 32);
static_assert(kPolyReflected == 0x1DB710641);

KELVASH_TARGET_PCLMUL inline __m128i Pair(FoldPair k) { return _mm_set_epi64x(k.high, k.low); }

// acc carried forward by the distance k was made for, plus next.
KELVASH_TARGET_PCLMUL inline __m128i Fold(__m128i acc, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x00), _mm_clmulepi64_si128(acc, k, 0x11)),
                         next);
}

// The register that the 128 bits of acc leave when they are the end of
// the data.
KELVASH_TARGET_PCLMUL inline uint32_t Reduce(__m128i acc)
{
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i k = _mm_set_epi64x(kX64, kX96);
    // 128 -> 96 bits: the first half times x^96, the second moved down.
    const __m128i v = _mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x00), _mm_srli_si128(acc, 8));
    // 96 -> 64 bits: the first 32 times x^64.
    const __m128i w = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(v, low32), k, 0x10), _mm_srli_si128(v, 4));
    // Barrett: quotient from the first 32 bits, then the remainder.
    const __m128i b = _mm_set_epi64x(kPolyReflected, kMu);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(w, low32), b, 0x00);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), b, 0x10);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(w, t), 1));
}

}  // namespace kelvash::crc32fold
