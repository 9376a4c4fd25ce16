// The lane kernels in 256-bit registers: 8 messages of 32-bit words, or 4
// of 64-bit words. AVX2 has neither rotations nor ternary logic, so each
// is spelled with shifts and two-input operations.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "digest/lanes/lane_cursor.h"
#include "digest/lanes/lane_kernels.h"
#include "digest/lanes/lane_tables.h"

#define LANES_TARGET __attribute__((target("avx2")))
#define LANES_INLINE __attribute__((always_inline)) LANES_TARGET inline
#define LANES_KERNEL(name) name##LanesAvx2

namespace kelvash::lanes {
namespace {

using V = __m256i;

// Bitwise, for words of either size.
LANES_INLINE V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
LANES_INLINE V Xor3(V a, V b, V c) { return _mm256_xor_si256(_mm256_xor_si256(a, b), c); }
// (a & b) | (~a & c) as c ^ (a & (b ^ c)).
LANES_INLINE V Ch(V a, V b, V c) { return _mm256_xor_si256(c, _mm256_and_si256(a, _mm256_xor_si256(b, c))); }
// ((a ^ b) & (b ^ c)) ^ b.
LANES_INLINE V Maj(V a, V b, V c)
{
    return _mm256_xor_si256(_mm256_and_si256(_mm256_xor_si256(a, b), _mm256_xor_si256(b, c)), b);
}
// (a | ~b) ^ c.
LANES_INLINE V OrNotXor(V a, V b, V c)
{
    return _mm256_xor_si256(_mm256_or_si256(a, _mm256_xor_si256(b, _mm256_set1_epi32(-1))), c);
}
// Lane l is all ones when bit l of active is set; bits holds 1 << l.
LANES_INLINE V LaneBits(uint32_t active, V bits)
{
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(active)), bits), bits);
}
LANES_INLINE V Select(V m, V old, V fresh) { return _mm256_blendv_epi8(old, fresh, m); }

// ---- 32-bit words, 8 lanes ----
constexpr size_t kLanes = 8;
using Mask = V;

LANES_INLINE V Set(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
LANES_INLINE V Add(V a, V b) { return _mm256_add_epi32(a, b); }
template <int S>
LANES_INLINE V Rol(V x)
{
    return _mm256_or_si256(_mm256_slli_epi32(x, S), _mm256_srli_epi32(x, 32 - S));
}
template <int S>
LANES_INLINE V Ror(V x)
{
    return _mm256_or_si256(_mm256_srli_epi32(x, S), _mm256_slli_epi32(x, 32 - S));
}
template <int S>
LANES_INLINE V Shr(V x)
{
    return _mm256_srli_epi32(x, S);
}
LANES_INLINE Mask MaskOf(uint32_t active) { return LaneBits(active, _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128)); }
LANES_INLINE V LoadChain(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
LANES_INLINE void StoreChain(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The 16 words of every lane's block, w[i] holding word i of all lanes: two
// 8x8 transposes, 4x4 within each 128-bit half and then of halves.
LANES_INLINE void LoadWords(V* w, const uint8_t* const* base, size_t offset)
{
    for (size_t half = 0; half < 2; ++half) {
        V r[8];
        for (size_t l = 0; l < 8; ++l) r[l] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base[l] + offset + 32 * half));
        V s[8];
        for (size_t g = 0; g < 8; g += 4) {
            const V a = _mm256_unpacklo_epi32(r[g], r[g + 1]), b = _mm256_unpackhi_epi32(r[g], r[g + 1]);
            const V c = _mm256_unpacklo_epi32(r[g + 2], r[g + 3]), d = _mm256_unpackhi_epi32(r[g + 2], r[g + 3]);
            s[g] = _mm256_unpacklo_epi64(a, c);
            s[g + 1] = _mm256_unpackhi_epi64(a, c);
            s[g + 2] = _mm256_unpacklo_epi64(b, d);
            s[g + 3] = _mm256_unpackhi_epi64(b, d);
        }
        for (size_t j = 0; j < 4; ++j) {
            w[8 * half + j] = _mm256_permute2x128_si256(s[j], s[4 + j], 0x20);
            w[8 * half + 4 + j] = _mm256_permute2x128_si256(s[j], s[4 + j], 0x31);
        }
    }
}

LANES_INLINE void SwapBytes32(V* w)
{
    const V swap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12,  //
                                    3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    for (size_t i = 0; i < 16; ++i) w[i] = _mm256_shuffle_epi8(w[i], swap);
}

// ---- 64-bit words, 4 lanes ----
constexpr size_t kLanes64 = 4;
using Mask64 = V;

LANES_INLINE V Set64(uint64_t x) { return _mm256_set1_epi64x(static_cast<long long>(x)); }
LANES_INLINE V Add64(V a, V b) { return _mm256_add_epi64(a, b); }
template <int S>
LANES_INLINE V Ror64(V x)
{
    return _mm256_or_si256(_mm256_srli_epi64(x, S), _mm256_slli_epi64(x, 64 - S));
}
template <int S>
LANES_INLINE V Shr64(V x)
{
    return _mm256_srli_epi64(x, S);
}
// Both 32-bit halves of lane l's word take bit l.
LANES_INLINE Mask64 MaskOf64(uint32_t active) { return LaneBits(active, _mm256_setr_epi32(1, 1, 2, 2, 4, 4, 8, 8)); }
LANES_INLINE V Select64(Mask64 m, V old, V fresh) { return Select(m, old, fresh); }
LANES_INLINE V LoadChain64(const uint64_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
LANES_INLINE void StoreChain64(uint64_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The 16 big-endian words of every lane's 128-byte block: four 4x4
// transposes of 64-bit words, then the byte order.
LANES_INLINE void LoadWords64BE(V* w, const uint8_t* const* base, size_t offset)
{
    const V swap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                                    7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    for (size_t q = 0; q < 4; ++q) {
        V r[4];
        for (size_t l = 0; l < 4; ++l) r[l] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base[l] + offset + 32 * q));
        const V a = _mm256_unpacklo_epi64(r[0], r[1]), b = _mm256_unpackhi_epi64(r[0], r[1]);
        const V c = _mm256_unpacklo_epi64(r[2], r[3]), d = _mm256_unpackhi_epi64(r[2], r[3]);
        w[4 * q] = _mm256_shuffle_epi8(_mm256_permute2x128_si256(a, c, 0x20), swap);
        w[4 * q + 1] = _mm256_shuffle_epi8(_mm256_permute2x128_si256(b, d, 0x20), swap);
        w[4 * q + 2] = _mm256_shuffle_epi8(_mm256_permute2x128_si256(a, c, 0x31), swap);
        w[4 * q + 3] = _mm256_shuffle_epi8(_mm256_permute2x128_si256(b, d, 0x31), swap);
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
