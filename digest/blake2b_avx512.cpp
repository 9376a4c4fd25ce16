// BLAKE2b's rows as in blake2b_avx2.cpp, each rotation one AVX-512VL rotate.
#if defined(__x86_64__)

#include <immintrin.h>

#define BLAKE2B_TARGET __attribute__((target("avx2,avx512f,avx512vl")))
#define BLAKE2B_COMPRESS_NAME Blake2bCompressAvx512

namespace kelvash {
namespace {

BLAKE2B_TARGET inline __m256i Rotr32(__m256i x) { return _mm256_ror_epi64(x, 32); }
BLAKE2B_TARGET inline __m256i Rotr24(__m256i x) { return _mm256_ror_epi64(x, 24); }
BLAKE2B_TARGET inline __m256i Rotr16(__m256i x) { return _mm256_ror_epi64(x, 16); }
BLAKE2B_TARGET inline __m256i Rotr63(__m256i x) { return _mm256_ror_epi64(x, 63); }

}  // namespace
}  // namespace kelvash

#include "digest/blake2b_rows.inc"

#endif
