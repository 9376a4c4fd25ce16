// SHA-512 compression with the message schedule in AVX2 registers: the
// low 128-bit lane carries one block, the high lane the next, so one pass
// of vector work schedules two blocks. The first block's steps run between
// the schedule computations (vector and integer units work side by side);
// the second block's steps then read their words from the stack.
#if defined(__x86_64__)

#include <immintrin.h>

#include "digest/sha512.h"
#include "digest/sha512_steps.h"

#define SHA512_AVX2 __attribute__((target("avx2,bmi2")))

namespace kelvash {
namespace {

#define SHA512_K_ENTRY(a, b, c, d, e, f, g, h, t, k) k,
alignas(32) constexpr uint64_t kK[80] = {SHA512_STEPS(SHA512_K_ENTRY)};
#undef SHA512_K_ENTRY

SHA512_AVX2 inline __m256i Shr(__m256i x, int n) { return _mm256_srli_epi64(x, n); }
SHA512_AVX2 inline __m256i Shl(__m256i x, int n) { return _mm256_slli_epi64(x, n); }
SHA512_AVX2 inline __m256i Xor(__m256i x, __m256i y) { return _mm256_xor_si256(x, y); }

// sigma0(x) = (x >>> 1) ^ (x >>> 8) ^ (x >> 7), rotates as shift pairs.
SHA512_AVX2 inline __m256i Sigma0(__m256i x)
{
    return Xor(Xor(Xor(Shr(x, 1), Shr(x, 7)), Xor(Shr(x, 8), Shl(x, 63))), Shl(x, 56));
}

// sigma1(x) = (x >>> 19) ^ (x >>> 61) ^ (x >> 6).
SHA512_AVX2 inline __m256i Sigma1(__m256i x)
{
    return Xor(Xor(Xor(Shr(x, 19), Shr(x, 6)), Xor(Shl(x, 45), Shr(x, 61))), Shl(x, 3));
}

// Words 2i and 2i+1 of both blocks, byte order fixed.
SHA512_AVX2 inline __m256i LoadPair(const uint8_t* first, const uint8_t* second, int i)
{
    const __m256i swap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                                          7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    const __m256i x = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(second + 16 * i),
                                          reinterpret_cast<const __m128i*>(first + 16 * i));
    return _mm256_shuffle_epi8(x, swap);
}

// Stores words t and t+1 plus their constants, lane by lane.
SHA512_AVX2 inline void StoreWk(__m256i w, int t, uint64_t* wkFirst, uint64_t* wkSecond)
{
    const __m256i k = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kK + t)));
    const __m256i wk = _mm256_add_epi64(w, k);
    _mm_store_si128(reinterpret_cast<__m128i*>(wkFirst + t), _mm256_castsi256_si128(wk));
    _mm_store_si128(reinterpret_cast<__m128i*>(wkSecond + t), _mm256_extracti128_si256(wk, 1));
}

// The steps read their words through this, so the compiler loads them back
// from the stack instead of extracting each from a vector register.
inline const uint64_t* Opaque(const uint64_t* p)
{
    __asm__("" : "+r"(p));
    return p;
}

// x[i] holds words (t-16, t-15) of both blocks; replaces it by (t, t+1).
#define SHA512_SCHEDULE_PAIR(x, t)                                                             \
    {                                                                                          \
        constexpr int i = ((t) / 2) % 8;                                                       \
        const __m256i w15 = _mm256_alignr_epi8(x[(i + 1) % 8], x[i], 8);                       \
        const __m256i w7 = _mm256_alignr_epi8(x[(i + 5) % 8], x[(i + 4) % 8], 8);              \
        x[i] = _mm256_add_epi64(_mm256_add_epi64(x[i], Sigma0(w15)),                           \
                                _mm256_add_epi64(w7, Sigma1(x[(i + 7) % 8])));                 \
        StoreWk(x[i], t, wkFirst, wkSecond);                                                   \
    }

#define SHA512_WK_STEP(a, b, c, d, e, f, g, h, t, wk)  \
    h += sha512::BigSigma1(e) + sha512::Ch(e, f, g) + (wk); \
    d += h;                                            \
    h += sha512::BigSigma0(a) + sha512::Maj(a, b, c);

// A step of the first block; after every odd step the next two schedule words.
#define SHA512_FIRST_STEP(a, b, c, d, e, f, g, h, t, k)                     \
    SHA512_WK_STEP(a, b, c, d, e, f, g, h, t, wkA[t])                   \
    if constexpr ((t) % 2 == 1 && (t) < 64) SHA512_SCHEDULE_PAIR(x, (t) + 15)

#define SHA512_SECOND_STEP(a, b, c, d, e, f, g, h, t, k) SHA512_WK_STEP(a, b, c, d, e, f, g, h, t, wkB[t])

// Steps over the chaining words; then the feed-forward.
#define SHA512_RUN_BLOCK(STEP)                                                       \
    {                                                                                \
        uint64_t a = chain[0], b = chain[1], c = chain[2], d = chain[3];             \
        uint64_t e = chain[4], f = chain[5], g = chain[6], h = chain[7];             \
        SHA512_STEPS(STEP)                                                           \
        chain[0] += a;                                                               \
        chain[1] += b;                                                               \
        chain[2] += c;                                                               \
        chain[3] += d;                                                               \
        chain[4] += e;                                                               \
        chain[5] += f;                                                               \
        chain[6] += g;                                                               \
        chain[7] += h;                                                               \
    }

}  // namespace

SHA512_AVX2 void Sha512CompressAvx2(uint64_t* chain, const uint8_t* blocks, size_t count)
{
    alignas(32) uint64_t wkFirst[80];
    alignas(32) uint64_t wkSecond[80];
    __m256i x[8];
    while (count > 0) {
        // A lone last block rides in both lanes; its twin is not stepped.
        const uint8_t* second = count > 1 ? blocks + 128 : blocks;
        for (int i = 0; i < 8; ++i) {
            x[i] = LoadPair(blocks, second, i);
            StoreWk(x[i], 2 * i, wkFirst, wkSecond);
        }
        const uint64_t* wkA = Opaque(wkFirst);
        SHA512_RUN_BLOCK(SHA512_FIRST_STEP)
        if (count == 1) break;
        const uint64_t* wkB = Opaque(wkSecond);
        SHA512_RUN_BLOCK(SHA512_SECOND_STEP)
        blocks += 256;
        count -= 2;
    }
    SecureWipe(wkFirst, sizeof wkFirst);
    SecureWipe(wkSecond, sizeof wkSecond);
}

}  // namespace kelvash

#endif
