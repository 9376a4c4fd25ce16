// XXH3 stripes in two AVX2 registers of four accumulators each.
#if defined(__x86_64__)

#include <immintrin.h>

#include "digest/xxh3.h"

// Every function marked with this is compiled for AVX2, so it must only be called on a processor
// that has AVX2.
#define XXH3_TARGET __attribute__((target("avx2")))

namespace kelvash::xxh3 {

XXH3_TARGET void StripesAvx2(uint64_t acc[8], const uint8_t* input, size_t stripes, uint32_t* stripe)
{
    // The eight accumulators stay in two registers for the whole call and are stored back only at
    // the end.
    __m256i a[2] = {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc)),
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + 4))};
    const __m256i prime = _mm256_set1_epi32(static_cast<int>(kScramblePrime));
    for (; stripes > 0; --stripes, input += kStripeBytes) {
        // The secret slides 8 bytes per stripe: stripe 0 reads kSecret[0..63] and stripe 15 reads
        // kSecret[120..183], both within its 192 bytes.
        const uint8_t* secret = kSecret + 8 * *stripe;
        for (int i = 0; i < 2; ++i) {
            const __m256i data = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(input + 32 * i));
            const __m256i key = _mm256_xor_si256(data, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(secret + 32 * i)));
            // Low half of each key word times its high half.
            const __m256i product = _mm256_mul_epu32(key, _mm256_srli_epi64(key, 32));
            // Each data word goes to its neighbour's accumulator.
            const __m256i swapped = _mm256_shuffle_epi32(data, _MM_SHUFFLE(1, 0, 3, 2));
            a[i] = _mm256_add_epi64(a[i], _mm256_add_epi64(product, swapped));
        }
        // The stripe count carries across calls, so one block of 16 may span several calls. The
        // scramble happens only when the count reaches 16, and then the count restarts at 0.
        if (++*stripe < kStripesPerBlock) continue;
        *stripe = 0;
        for (int i = 0; i < 2; ++i) {
            __m256i x = _mm256_xor_si256(a[i], _mm256_srli_epi64(a[i], 47));
            x = _mm256_xor_si256(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kSecret + kScrambleSecret + 32 * i)));
            const __m256i low = _mm256_mul_epu32(x, prime);
            const __m256i high = _mm256_mul_epu32(_mm256_srli_epi64(x, 32), prime);
            // AVX2 has no 64-bit lane multiply, so x times the prime, mod 2^64, is built from two
            // 32-bit products: low(x)*p plus (high(x)*p) shifted left 32.
            a[i] = _mm256_add_epi64(low, _mm256_slli_epi64(high, 32));
        }
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc), a[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + 4), a[1]);
}

}  // namespace kelvash::xxh3

#endif
