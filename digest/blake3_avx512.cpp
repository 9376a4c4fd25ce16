// BLAKE3: sixteen chunks or parents side by side in AVX-512 registers, with its
// rotate instruction; a rest of 8 or more takes the AVX2 form.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

// GCC 12's AVX-512 intrinsics pass an uninitialised placeholder as the
// merge source of unmasked operations and warn about it where they inline.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif


#include "digest/blake3.h"
#include "digest/byte_order.h"
#include "digest/wipe.h"

#define BLAKE3_TARGET __attribute__((target("avx2,avx512f")))
#define BLAKE3_MANY_NAME ManyAvx512
#define BLAKE3_MANY_REST ManyAvx2

namespace kelvash::blake3 {
namespace {

constexpr size_t kLanes = 16;
using Vec = __m512i;

BLAKE3_TARGET inline Vec Add(Vec a, Vec b) { return _mm512_add_epi32(a, b); }
BLAKE3_TARGET inline Vec Xor(Vec a, Vec b) { return _mm512_xor_si512(a, b); }
BLAKE3_TARGET inline Vec Set1(uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }
BLAKE3_TARGET inline Vec Load(const uint32_t* p) { return _mm512_load_si512(p); }
BLAKE3_TARGET inline void Store(uint32_t* p, Vec v) { _mm512_store_si512(p, v); }
BLAKE3_TARGET inline Vec Rotr16(Vec x) { return _mm512_ror_epi32(x, 16); }
BLAKE3_TARGET inline Vec Rotr12(Vec x) { return _mm512_ror_epi32(x, 12); }
BLAKE3_TARGET inline Vec Rotr8(Vec x) { return _mm512_ror_epi32(x, 8); }
BLAKE3_TARGET inline Vec Rotr7(Vec x) { return _mm512_ror_epi32(x, 7); }
// A 16x16 transpose of the lanes' blocks: 64 shuffles against 16 gathers
// of 16 words each.
BLAKE3_TARGET inline void LoadMessage(const uint8_t* block, size_t stride, Vec, Vec m[16])
{
    Vec r[16], t[16];
    for (int l = 0; l < 16; ++l) r[l] = _mm512_loadu_si512(block + l * stride);
    // Words 0 and 1 of lanes l and l + 1 together, in every 128-bit quarter ...
    for (int i = 0; i < 8; ++i) {
        t[2 * i] = _mm512_unpacklo_epi32(r[2 * i], r[2 * i + 1]);
        t[2 * i + 1] = _mm512_unpackhi_epi32(r[2 * i], r[2 * i + 1]);
    }
    // ... then one word of four lanes: quarter q of r[4j + k] holds word
    // 4q + k of lanes 4j .. 4j + 3.
    for (int j = 0; j < 4; ++j) {
        r[4 * j] = _mm512_unpacklo_epi64(t[4 * j], t[4 * j + 2]);
        r[4 * j + 1] = _mm512_unpackhi_epi64(t[4 * j], t[4 * j + 2]);
        r[4 * j + 2] = _mm512_unpacklo_epi64(t[4 * j + 1], t[4 * j + 3]);
        r[4 * j + 3] = _mm512_unpackhi_epi64(t[4 * j + 1], t[4 * j + 3]);
    }
    // Quarters across registers: word 4q + k takes quarter q of r[k],
    // r[4 + k], r[8 + k] and r[12 + k].
    for (int k = 0; k < 4; ++k) {
        const Vec x0 = _mm512_shuffle_i32x4(r[k], r[4 + k], 0x44), x1 = _mm512_shuffle_i32x4(r[k], r[4 + k], 0xEE);
        const Vec y0 = _mm512_shuffle_i32x4(r[8 + k], r[12 + k], 0x44);
        const Vec y1 = _mm512_shuffle_i32x4(r[8 + k], r[12 + k], 0xEE);
        m[k] = _mm512_shuffle_i32x4(x0, y0, 0x88);
        m[4 + k] = _mm512_shuffle_i32x4(x0, y0, 0xDD);
        m[8 + k] = _mm512_shuffle_i32x4(x1, y1, 0x88);
        m[12 + k] = _mm512_shuffle_i32x4(x1, y1, 0xDD);
    }
}

}  // namespace
}  // namespace kelvash::blake3

#include "digest/blake3_many.inc"

#endif
