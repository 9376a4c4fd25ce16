// CRC-32 folding four 128-bit lanes per 512-bit register with VPCLMULQDQ.
#include "digest/crc32_kernels.h"

#if KELVASH_CRC32_CLMUL

#include "digest/crc32_fold.h"

// GCC 12's AVX-512 intrinsics pass an uninitialised placeholder as the
// merge source of unmasked operations and warn about it where they inline.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define KELVASH_TARGET_VPCLMUL __attribute__((target("vpclmulqdq,avx512f,avx512bw,avx512vl,pclmul")))

namespace kelvash {

using namespace crc32fold;

namespace {

KELVASH_TARGET_VPCLMUL inline __m512i Load(const uint8_t* p) { return _mm512_loadu_si512(p); }

KELVASH_TARGET_VPCLMUL inline __m512i Broadcast(FoldPair k)
{
    return _mm512_set_epi64(k.high, k.low, k.high, k.low, k.high, k.low, k.high, k.low);
}

// The four 128-bit lanes of z, first to last.
struct Lanes {
    __m128i l0, l1, l2, l3;
};

KELVASH_TARGET_VPCLMUL inline Lanes Split(__m512i z)
{
    return {_mm512_castsi512_si128(z), _mm512_castsi512_si128(_mm512_shuffle_i64x2(z, z, 1)),
            _mm512_castsi512_si128(_mm512_shuffle_i64x2(z, z, 2)),
            _mm512_castsi512_si128(_mm512_shuffle_i64x2(z, z, 3))};
}

KELVASH_TARGET_VPCLMUL inline __m512i Fold512(__m512i acc, __m512i k, __m512i next)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(acc, k, 0x00), _mm512_clmulepi64_epi128(acc, k, 0x11),
                                     next, 0x96);  // a ^ b ^ c
}

}  // namespace

KELVASH_TARGET_VPCLMUL uint32_t Crc32Vpclmul(uint32_t crc, const uint8_t* p, size_t n)
{
    // Four registers of four lanes: 256 bytes per round. Shorter input is
    // not worth the set-up.
    constexpr size_t kStride = 256;
    if (n < kStride) return Crc32Pclmul(crc, p, n);

    __m512i z0 = _mm512_xor_si512(Load(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
    __m512i z1 = Load(p + 64);
    __m512i z2 = Load(p + 128);
    __m512i z3 = Load(p + 192);
    p += kStride;
    n -= kStride;

    const __m512i kRound = Broadcast(FoldBy(kStride));
    for (; n >= kStride; p += kStride, n -= kStride) {
        z0 = Fold512(z0, kRound, Load(p));
        z1 = Fold512(z1, kRound, Load(p + 64));
        z2 = Fold512(z2, kRound, Load(p + 128));
        z3 = Fold512(z3, kRound, Load(p + 192));
    }

    const __m512i k64 = Broadcast(FoldBy(64));
    __m512i z = Fold512(Fold512(Fold512(z0, k64, z1), k64, z2), k64, z3);
    for (; n >= 64; p += 64, n -= 64) z = Fold512(z, k64, Load(p));

    // The four lanes of z into the last one: lane i moves 48 - 16 i bytes.
    constexpr FoldPair k48 = FoldBy(48), k32 = FoldBy(32), k16 = FoldBy(16);
    const __m512i kLanes = _mm512_set_epi64(0, 0, k16.high, k16.low, k32.high, k32.low, k48.high, k48.low);
    const Lanes moved = Split(
        _mm512_xor_si512(_mm512_clmulepi64_epi128(z, kLanes, 0x00), _mm512_clmulepi64_epi128(z, kLanes, 0x11)));
    __m128i x = _mm_ternarylogic_epi64(moved.l0, moved.l1, moved.l2, 0x96);
    x = _mm_xor_si128(x, Split(z).l3);

    for (; n >= 16; p += 16, n -= 16) x = Fold(x, Pair(k16), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));

    return Crc32Portable(Reduce(x), p, n);
}

}  // namespace kelvash

#endif
