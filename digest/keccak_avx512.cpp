// Keccak-f[1600] with the state as five planes (y) of five lanes (x) in
// 512-bit registers: theta's column sums and its update, and chi, take one
// ternary-logic instruction a plane, rho one variable rotate a plane, and
// pi is two rounds of two-source permutes (four pairs of planes, then the
// pairs into planes) with the fifth plane's lane put in by a masked one.
#if defined(__x86_64__)

#include <immintrin.h>

// GCC 12's AVX-512 intrinsics pass an uninitialised placeholder as the
// merge source of unmasked operations and warn about it where they inline.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>

#include "digest/keccak.h"
#include "digest/keccak_rounds.h"

#define KECCAK_TARGET __attribute__((target("avx512f")))

namespace kelvash {
namespace {

constexpr int kXor3 = 0x96;        // a ^ b ^ c
constexpr int kAndNotXor = 0xD2;   // a ^ (~b & c)
constexpr __mmask8 kPlane = 0x1F;  // the five lanes of a plane

alignas(64) constexpr int64_t kNext[8] = {1, 2, 3, 4, 0, 0, 0, 0};      // lane x takes x + 1
alignas(64) constexpr int64_t kAfterNext[8] = {2, 3, 4, 0, 1, 0, 0, 0}; // x + 2
alignas(64) constexpr int64_t kPrevious[8] = {4, 0, 1, 2, 3, 0, 0, 0};  // x - 1

// pi puts lane (X + 3Y) % 5 of plane X at lane X of plane Y. First pairs:
// planes 0 and 1 side by side for Y = 0..3 (and for Y = 4), 2 and 3 the same.
alignas(64) constexpr int64_t kPair01[8] = {0, 9, 3, 12, 1, 10, 4, 8};
alignas(64) constexpr int64_t kPair01Last[8] = {2, 11, 0, 0, 0, 0, 0, 0};
alignas(64) constexpr int64_t kPair23[8] = {2, 11, 0, 9, 3, 12, 1, 10};
alignas(64) constexpr int64_t kPair23Last[8] = {4, 8, 0, 0, 0, 0, 0, 0};
// Then plane Y from the pairs' lanes 2Y and 2Y + 1.
alignas(64) constexpr int64_t kPlaneFromPairs[4][8] = {
    {0, 1, 8, 9, 0, 0, 0, 0}, {2, 3, 10, 11, 0, 0, 0, 0}, {4, 5, 12, 13, 0, 0, 0, 0}, {6, 7, 14, 15, 0, 0, 0, 0}};
// The lane of plane 4 that lands in lane 4 of plane Y.
constexpr int64_t kFromPlane4[5] = {4, 2, 0, 3, 1};

KECCAK_TARGET inline __m512i Load(const int64_t* v) { return _mm512_load_si512(v); }

KECCAK_TARGET inline void Permute(__m512i (&p)[5])
{
    const __m512i next = Load(kNext), afterNext = Load(kAfterNext), previous = Load(kPrevious);
    const __m512i pair01 = Load(kPair01), pair01Last = Load(kPair01Last);
    const __m512i pair23 = Load(kPair23), pair23Last = Load(kPair23Last);
    __m512i rho[5];
    for (int y = 0; y < 5; ++y)
        rho[y] = _mm512_maskz_loadu_epi64(kPlane, keccak::kRhoWide + 5 * y);
    for (size_t round = 0; round < 24; ++round) {
        // theta
        __m512i c = _mm512_ternarylogic_epi64(p[0], p[1], p[2], kXor3);
        c = _mm512_ternarylogic_epi64(c, p[3], p[4], kXor3);
        const __m512i left = _mm512_permutexvar_epi64(previous, c);
        const __m512i right = _mm512_rol_epi64(_mm512_permutexvar_epi64(next, c), 1);
        // theta's update, then rho
        for (int y = 0; y < 5; ++y) p[y] = _mm512_rolv_epi64(_mm512_ternarylogic_epi64(p[y], left, right, kXor3), rho[y]);
        // pi
        const __m512i lo01 = _mm512_permutex2var_epi64(p[0], pair01, p[1]);
        const __m512i hi01 = _mm512_permutex2var_epi64(p[0], pair01Last, p[1]);
        const __m512i lo23 = _mm512_permutex2var_epi64(p[2], pair23, p[3]);
        const __m512i hi23 = _mm512_permutex2var_epi64(p[2], pair23Last, p[3]);
        __m512i b[5];
        for (int y = 0; y < 4; ++y) b[y] = _mm512_permutex2var_epi64(lo01, Load(kPlaneFromPairs[y]), lo23);
        b[4] = _mm512_permutex2var_epi64(hi01, Load(kPlaneFromPairs[0]), hi23);
        for (int y = 0; y < 5; ++y)
            b[y] = _mm512_mask_permutexvar_epi64(b[y], 0x10, _mm512_set1_epi64(kFromPlane4[y]), p[4]);
        // chi
        for (int y = 0; y < 5; ++y)
            p[y] = _mm512_ternarylogic_epi64(b[y], _mm512_permutexvar_epi64(next, b[y]),
                                             _mm512_permutexvar_epi64(afterNext, b[y]), kAndNotXor);
        // iota
        p[0] = _mm512_mask_xor_epi64(p[0], 1, p[0], _mm512_set1_epi64(static_cast<int64_t>(keccak::kRoundConstants[round])));
    }
}

}  // namespace

KECCAK_TARGET void KeccakAbsorbAvx512(uint64_t* state, const uint8_t* blocks, size_t count, size_t rateWords)
{
    __m512i p[5];
    for (int y = 0; y < 5; ++y) p[y] = _mm512_maskz_loadu_epi64(kPlane, state + 5 * y);
    // Which lanes of each plane a block fills.
    __mmask8 fill[5];
    for (size_t y = 0; y < 5; ++y) {
        const size_t lanes = rateWords > 5 * y ? std::min<size_t>(rateWords - 5 * y, 5) : 0;
        fill[y] = static_cast<__mmask8>((1u << lanes) - 1);
    }
    for (; count > 0; --count, blocks += rateWords * 8) {
        for (int y = 0; y < 5; ++y)
            if (fill[y]) p[y] = _mm512_xor_si512(p[y], _mm512_maskz_loadu_epi64(fill[y], blocks + 40 * y));
        Permute(p);
    }
    for (int y = 0; y < 5; ++y) _mm512_mask_storeu_epi64(state + 5 * y, kPlane, p[y]);
}

}  // namespace kelvash

#endif
