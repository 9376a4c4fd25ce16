// The lane kernels in 512-bit registers: 16 messages of 32-bit words, or 8
// of 64-bit words. The boolean functions are one ternary-logic instruction
// each and the rotations one instruction too.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/lanes/lane_cursor.h"
#include "digest/lanes/lane_kernels.h"
#include "digest/lanes/lane_tables.h"

// GCC 12's AVX-512 intrinsics pass an uninitialised placeholder as the
// merge source of unmasked operations and warn about it where they inline.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define LANES_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))
#define LANES_INLINE __attribute__((always_inline)) LANES_TARGET inline
#define LANES_KERNEL(name) name##LanesAvx512

namespace kelvash::lanes {
namespace {

using V = __m512i;

// Bitwise, for words of either size.
LANES_INLINE V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
LANES_INLINE V Xor3(V a, V b, V c) { return _mm512_ternarylogic_epi32(a, b, c, kXor3Table); }
LANES_INLINE V Ch(V a, V b, V c) { return _mm512_ternarylogic_epi32(a, b, c, kChTable); }
LANES_INLINE V Maj(V a, V b, V c) { return _mm512_ternarylogic_epi32(a, b, c, kMajTable); }
LANES_INLINE V OrNotXor(V a, V b, V c) { return _mm512_ternarylogic_epi32(a, b, c, kOrNotXorTable); }

// A 4x4 transpose of the 128-bit quarters of a, b, c, d.
LANES_INLINE void TransposeQuarters(V& a, V& b, V& c, V& d)
{
    const V ab0 = _mm512_shuffle_i32x4(a, b, 0x44), ab1 = _mm512_shuffle_i32x4(a, b, 0xEE);
    const V cd0 = _mm512_shuffle_i32x4(c, d, 0x44), cd1 = _mm512_shuffle_i32x4(c, d, 0xEE);
    a = _mm512_shuffle_i32x4(ab0, cd0, 0x88);
    b = _mm512_shuffle_i32x4(ab0, cd0, 0xDD);
    c = _mm512_shuffle_i32x4(ab1, cd1, 0x88);
    d = _mm512_shuffle_i32x4(ab1, cd1, 0xDD);
}

// ---- 32-bit words, 16 lanes ----
constexpr size_t kLanes = 16;
using Mask = __mmask16;

LANES_INLINE V Set(uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }
LANES_INLINE V Add(V a, V b) { return _mm512_add_epi32(a, b); }
template <int S>
LANES_INLINE V Rol(V x)
{
    return _mm512_rol_epi32(x, S);
}
template <int S>
LANES_INLINE V Ror(V x)
{
    return _mm512_ror_epi32(x, S);
}
template <int S>
LANES_INLINE V Shr(V x)
{
    return _mm512_srli_epi32(x, S);
}
LANES_INLINE Mask MaskOf(uint32_t active) { return static_cast<Mask>(active); }
LANES_INLINE V Select(Mask m, V old, V fresh) { return _mm512_mask_mov_epi32(old, m, fresh); }
LANES_INLINE V LoadChain(const uint32_t* p) { return _mm512_loadu_si512(p); }
LANES_INLINE void StoreChain(uint32_t* p, V v) { _mm512_storeu_si512(p, v); }

// The 16 words of every lane's block, w[i] holding word i of all lanes: a
// 16x16 transpose, 4x4 within each 128-bit quarter and then of quarters.
LANES_INLINE void LoadWords(V* w, const uint8_t* const* base, size_t offset)
{
    V r[16];
    for (size_t l = 0; l < 16; ++l) r[l] = _mm512_loadu_si512(base[l] + offset);
    V s[16];
    for (size_t g = 0; g < 16; g += 4) {
        const V a = _mm512_unpacklo_epi32(r[g], r[g + 1]), b = _mm512_unpackhi_epi32(r[g], r[g + 1]);
        const V c = _mm512_unpacklo_epi32(r[g + 2], r[g + 3]), d = _mm512_unpackhi_epi32(r[g + 2], r[g + 3]);
        s[g] = _mm512_unpacklo_epi64(a, c);
        s[g + 1] = _mm512_unpackhi_epi64(a, c);
        s[g + 2] = _mm512_unpacklo_epi64(b, d);
        s[g + 3] = _mm512_unpackhi_epi64(b, d);
    }
    for (size_t j = 0; j < 4; ++j) {
        TransposeQuarters(s[j], s[4 + j], s[8 + j], s[12 + j]);
        for (size_t k = 0; k < 4; ++k) w[4 * k + j] = s[4 * k + j];
    }
}

LANES_INLINE void SwapBytes32(V* w)
{
    const V swap = _mm512_set4_epi32(0x0C0D0E0F, 0x08090A0B, 0x04050607, 0x00010203);
    for (size_t i = 0; i < 16; ++i) w[i] = _mm512_shuffle_epi8(w[i], swap);
}

// ---- 64-bit words, 8 lanes ----
constexpr size_t kLanes64 = 8;
using Mask64 = __mmask8;

LANES_INLINE V Set64(uint64_t x) { return _mm512_set1_epi64(static_cast<long long>(x)); }
LANES_INLINE V Add64(V a, V b) { return _mm512_add_epi64(a, b); }
template <int S>
LANES_INLINE V Ror64(V x)
{
    return _mm512_ror_epi64(x, S);
}
template <int S>
LANES_INLINE V Shr64(V x)
{
    return _mm512_srli_epi64(x, S);
}
LANES_INLINE Mask64 MaskOf64(uint32_t active) { return static_cast<Mask64>(active); }
LANES_INLINE V Select64(Mask64 m, V old, V fresh) { return _mm512_mask_mov_epi64(old, m, fresh); }
LANES_INLINE V LoadChain64(const uint64_t* p) { return _mm512_loadu_si512(p); }
LANES_INLINE void StoreChain64(uint64_t* p, V v) { _mm512_storeu_si512(p, v); }

// The 16 big-endian words of every lane's 128-byte block: two 8x8
// transposes of 64-bit words, then the byte order.
LANES_INLINE void LoadWords64BE(V* w, const uint8_t* const* base, size_t offset)
{
    const V swap = _mm512_set4_epi32(0x08090A0B, 0x0C0D0E0F, 0x00010203, 0x04050607);
    for (size_t half = 0; half < 2; ++half) {
        V r[8];
        for (size_t l = 0; l < 8; ++l) r[l] = _mm512_loadu_si512(base[l] + offset + 64 * half);
        V s[8];
        for (size_t g = 0; g < 8; g += 2) {
            s[g] = _mm512_unpacklo_epi64(r[g], r[g + 1]);
            s[g + 1] = _mm512_unpackhi_epi64(r[g], r[g + 1]);
        }
        for (size_t j = 0; j < 2; ++j) {
            TransposeQuarters(s[j], s[2 + j], s[4 + j], s[6 + j]);
            for (size_t k = 0; k < 4; ++k) w[8 * half + 2 * k + j] = _mm512_shuffle_epi8(s[2 * k + j], swap);
        }
    }
}

}  // namespace
}  // namespace kelvash::lanes

#include "digest/lanes/md5_lanes.inc"
#include "digest/lanes/ripemd_lanes.inc"
#include "digest/lanes/sha1_lanes.inc"
#include "digest/lanes/sha256_lanes.inc"
#include "digest/lanes/sha512_lanes.inc"

#endif
