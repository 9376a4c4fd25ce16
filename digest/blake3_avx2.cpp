// BLAKE3: eight chunks or parents side by side in AVX2 registers.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

#include "digest/blake3.h"
#include "digest/byte_order.h"
#include "digest/wipe.h"

// These three macros configure the shared body in blake3_many.inc. They give the target attribute
// for every helper, the name of the function it defines, and the function that takes a rest of
// fewer than eight inputs.
#define BLAKE3_TARGET __attribute__((target("avx2")))
#define BLAKE3_MANY_NAME ManyAvx2
#define BLAKE3_MANY_REST ManyPortable

namespace kelvash::blake3 {
namespace {

// One input per 32-bit lane of a 256-bit register.
constexpr size_t kLanes = 8;
using Vec = __m256i;

BLAKE3_TARGET inline Vec Add(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
BLAKE3_TARGET inline Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
BLAKE3_TARGET inline Vec Set1(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
// _mm256_load_si256 needs p aligned to 32 bytes.
BLAKE3_TARGET inline Vec Load(const uint32_t* p) { return _mm256_load_si256(reinterpret_cast<const Vec*>(p)); }
BLAKE3_TARGET inline void Store(uint32_t* p, Vec v) { _mm256_store_si256(reinterpret_cast<Vec*>(p), v); }
// Rotations by whole bytes are one shuffle.
BLAKE3_TARGET inline Vec Rotr16(Vec x)
{
    // _mm256_shuffle_epi8 works within each 128-bit half, so the 16-byte pattern appears twice.
    // Taking bytes 2,3,0,1 of each word swaps its 16-bit halves, which is a rotate right by 16.
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1, 6,
                                                   7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
}
BLAKE3_TARGET inline Vec Rotr8(Vec x)
{
    // Output byte 0 takes input byte 1, and so on round the word: a rotate right by 8.
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12, 1, 2, 3, 0, 5,
                                                   6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
}
// Counts of 12 and 7 are not whole bytes, so these two rotations are a shift pair joined by OR.
BLAKE3_TARGET inline Vec Rotr12(Vec x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
BLAKE3_TARGET inline Vec Rotr7(Vec x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }
// Gathers: this form mostly takes the rest of the wider one.
BLAKE3_TARGET inline void LoadMessage(const uint8_t* block, size_t, Vec offsets, Vec m[16])
{
    // Scale 1 makes offsets byte offsets: lane i reads word w at block + 4w + offsets[i]. The
    // stride argument goes unused because offsets already carry it.
    for (int w = 0; w < 16; ++w) m[w] = _mm256_i32gather_epi32(reinterpret_cast<const int*>(block + 4 * w), offsets, 1);
}

}  // namespace
}  // namespace kelvash::blake3

#include "digest/blake3_many.inc"

#endif
