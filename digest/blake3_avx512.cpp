// BLAKE3: sixteen chunks or parents side by side in AVX-512 registers, with its
// rotate instruction; a rest of 8 or more takes the AVX2 form.
#if defined(__x86_64__)

#include <immintrin.h>

// GCC 12's AVX-512 intrinsics pass an uninitialised placeholder as the
// merge source of unmasked operations and warn about it where they inline.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif


#include "digest/blake3.h"
#include "digest/byte_order.h"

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
BLAKE3_TARGET inline Vec Gather(const uint8_t* block, int word, Vec offsets)
{
    return _mm512_i32gather_epi32(offsets, block + 4 * word, 1);
}

}  // namespace
}  // namespace kelvash::blake3

#include "digest/blake3_many.inc"

#endif
