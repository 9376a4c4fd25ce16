// XXH3 stripes in one AVX-512 register of all eight accumulators.
#if defined(__x86_64__)

#include <immintrin.h>

// GCC 12's AVX-512 intrinsics pass an uninitialised placeholder as the
// merge source of unmasked operations and warn about it where they inline.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "digest/xxh3.h"

#define XXH3_TARGET __attribute__((target("avx2,avx512f")))

namespace kelvash::xxh3 {

XXH3_TARGET void StripesAvx512(uint64_t acc[8], const uint8_t* input, size_t stripes, uint32_t* stripe)
{
    __m512i a = _mm512_loadu_si512(acc);
    const __m512i prime = _mm512_set1_epi32(static_cast<int>(kScramblePrime));
    const __m512i scrambleKey = _mm512_loadu_si512(kSecret + kScrambleSecret);
    for (; stripes > 0; --stripes, input += kStripeBytes) {
        const __m512i data = _mm512_loadu_si512(input);
        const __m512i key = _mm512_xor_si512(data, _mm512_loadu_si512(kSecret + 8 * *stripe));
        const __m512i product = _mm512_mul_epu32(key, _mm512_srli_epi64(key, 32));
        const __m512i swapped = _mm512_shuffle_epi32(data, _MM_PERM_BADC);
        a = _mm512_add_epi64(a, _mm512_add_epi64(product, swapped));
        if (++*stripe < kStripesPerBlock) continue;
        *stripe = 0;
        // a ^ (a >> 47) ^ key in one ternary-logic instruction.
        const __m512i x = _mm512_ternarylogic_epi64(a, _mm512_srli_epi64(a, 47), scrambleKey, 0x96);
        const __m512i low = _mm512_mul_epu32(x, prime);
        const __m512i high = _mm512_mul_epu32(_mm512_srli_epi64(x, 32), prime);
        a = _mm512_add_epi64(low, _mm512_slli_epi64(high, 32));
    }
    _mm512_storeu_si512(acc, a);
}

}  // namespace kelvash::xxh3

#endif
