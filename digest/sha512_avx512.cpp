// SHA-512 compression as in sha512_avx2.cpp, with the AVX-512VL rotate and
// three-way XOR on the same 256-bit registers: the schedule takes half the
// vector instructions.
#if defined(__x86_64__)

#include <immintrin.h>

#include "digest/sha512.h"
#include "digest/sha512_steps.h"

#define SHA512_TARGET __attribute__((target("avx2,bmi2,avx512f,avx512vl")))
#define SHA512_COMPRESS_NAME Sha512CompressAvx512

namespace kelvash {
namespace {

constexpr int kXor3 = 0x96;  // ternary-logic table of a ^ b ^ c

// sigma0(x) = (x >>> 1) ^ (x >>> 8) ^ (x >> 7).
SHA512_TARGET inline __m256i Sigma0(__m256i x)
{
    return _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 1), _mm256_ror_epi64(x, 8), _mm256_srli_epi64(x, 7), kXor3);
}

// sigma1(x) = (x >>> 19) ^ (x >>> 61) ^ (x >> 6).
SHA512_TARGET inline __m256i Sigma1(__m256i x)
{
    return _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 19), _mm256_ror_epi64(x, 61), _mm256_srli_epi64(x, 6),
                                     kXor3);
}

}  // namespace
}  // namespace kelvash

#include "digest/sha512_two_lane.inc"

#endif
