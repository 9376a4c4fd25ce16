// BLAKE2b's rows in AVX2 registers; the rotations by whole bytes are byte
// shuffles, the one by 63 an add and a shift.
#if defined(__x86_64__)

#include <immintrin.h>

#define BLAKE2B_TARGET __attribute__((target("avx2")))
#define BLAKE2B_COMPRESS_NAME Blake2bCompressAvx2

namespace kelvash {
namespace {

BLAKE2B_TARGET inline __m256i Rotr32(__m256i x) { return _mm256_shuffle_epi32(x, _MM_SHUFFLE(2, 3, 0, 1)); }

BLAKE2B_TARGET inline __m256i Rotr24(__m256i x)
{
    const __m256i bytes = _mm256_setr_epi8(3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10, 3, 4, 5, 6, 7, 0, 1,
                                           2, 11, 12, 13, 14, 15, 8, 9, 10);
    return _mm256_shuffle_epi8(x, bytes);
}

BLAKE2B_TARGET inline __m256i Rotr16(__m256i x)
{
    const __m256i bytes = _mm256_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9, 2, 3, 4, 5, 6, 7, 0,
                                           1, 10, 11, 12, 13, 14, 15, 8, 9);
    return _mm256_shuffle_epi8(x, bytes);
}

BLAKE2B_TARGET inline __m256i Rotr63(__m256i x) { return _mm256_or_si256(_mm256_srli_epi64(x, 63), _mm256_add_epi64(x, x)); }

}  // namespace
}  // namespace kelvash

#include "digest/blake2b_rows.inc"

#endif
