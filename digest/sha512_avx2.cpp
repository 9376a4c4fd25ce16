// SHA-512 compression with the message schedule of two blocks in AVX2
// registers and the steps in scalar registers with BMI1/BMI2.
#if defined(__x86_64__)

#include <immintrin.h>

#include "digest/sha512.h"
#include "digest/sha512_steps.h"

#define SHA512_TARGET __attribute__((target("avx2,bmi2")))
#define SHA512_COMPRESS_NAME Sha512CompressAvx2

namespace kelvash {
namespace {

SHA512_TARGET inline __m256i Shr(__m256i x, int n) { return _mm256_srli_epi64(x, n); }
SHA512_TARGET inline __m256i Shl(__m256i x, int n) { return _mm256_slli_epi64(x, n); }
SHA512_TARGET inline __m256i Xor(__m256i x, __m256i y) { return _mm256_xor_si256(x, y); }

// sigma0(x) = (x >>> 1) ^ (x >>> 8) ^ (x >> 7); AVX2 rotates as shift pairs.
SHA512_TARGET inline __m256i Sigma0(__m256i x)
{
    return Xor(Xor(Xor(Shr(x, 1), Shr(x, 7)), Xor(Shr(x, 8), Shl(x, 63))), Shl(x, 56));
}

// sigma1(x) = (x >>> 19) ^ (x >>> 61) ^ (x >> 6).
SHA512_TARGET inline __m256i Sigma1(__m256i x)
{
    return Xor(Xor(Xor(Shr(x, 19), Shr(x, 6)), Xor(Shl(x, 45), Shr(x, 61))), Shl(x, 3));
}

}  // namespace
}  // namespace kelvash

#include "digest/sha512_two_lane.inc"

#endif
