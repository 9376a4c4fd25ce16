// SHA-256 with the SHA extensions. The state lives in two registers in the
// layout sha256rnds2 wants (ABEF and CDGH, A in the top lane); each 4-step
// group adds its constants to four schedule words and runs two double steps,
// while the schedule for the groups ahead is extended alongside.
#include "digest/sha256.h"
#include "digest/cpu_features.h"
#include "digest/prefetch_ahead.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define KELVASH_SHANI __attribute__((target("sha,sse4.1,ssse3")))

// Four steps on schedule words x with constants k3..k0 (k0 is the first).
#define SHA256NI_ROUNDS(x, k3, k2, k1, k0)                                \
    wk = _mm_add_epi32(x, _mm_set_epi32(k3, k2, k1, k0));                 \
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);                         \
    wk = _mm_unpackhi_epi64(wk, wk);                                      \
    abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);

// Group j uses X(j) in cur; prev holds X(j-1), next holds the first part of
// X(j+1), msg1(X(j-3), X(j-2)). FINISH completes X(j+1); START turns prev
// into the first part of X(j+3).
#define SHA256NI_FINISH(cur, prev, next) \
    next = _mm_sha256msg2_epu32(_mm_add_epi32(next, _mm_alignr_epi8(cur, prev, 4)), cur);
#define SHA256NI_START(cur, prev) prev = _mm_sha256msg1_epu32(prev, cur);

// A middle group (3 to 12): both schedule steps.
#define SHA256NI_GROUP(cur, prev, next, k3, k2, k1, k0) \
    SHA256NI_ROUNDS(cur, k3, k2, k1, k0)                \
    SHA256NI_FINISH(cur, prev, next)                    \
    SHA256NI_START(cur, prev)

namespace kelvash {

KELVASH_SHANI void Sha256CompressShaNi(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    cpu::ClearUpperHalves();
    // Big-endian words: reverse the bytes inside every 32-bit lane.
    const __m128i wordSwap = _mm_set_epi64x(0x0C0D0E0F08090A0BLL, 0x0405060700010203LL);

    // chain a..h -> ABEF = lanes {f, e, b, a}, CDGH = lanes {h, g, d, c}
    // (lowest lane first).
    const __m128i badc = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chain)), 0xB1);
    const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chain + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(badc, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, badc, 0xF0);

    for (; count > 0; --count, blocks += 64) {
        PrefetchBlockAhead(blocks);
        const __m128i abefSaved = abef, cdghSaved = cdgh;
        const __m128i* in = reinterpret_cast<const __m128i*>(blocks);
        __m128i x0 = _mm_shuffle_epi8(_mm_loadu_si128(in + 0), wordSwap);
        __m128i x1 = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), wordSwap);
        __m128i x2 = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), wordSwap);
        __m128i x3 = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), wordSwap);
        __m128i wk;

        SHA256NI_ROUNDS(x0, 0xE9B5DBA5, 0xB5C0FBCF, 0x71374491, 0x428A2F98)
        SHA256NI_ROUNDS(x1, 0xAB1C5ED5, 0x923F82A4, 0x59F111F1, 0x3956C25B)
        SHA256NI_START(x1, x0)
        SHA256NI_ROUNDS(x2, 0x550C7DC3, 0x243185BE, 0x12835B01, 0xD807AA98)
        SHA256NI_START(x2, x1)
        SHA256NI_GROUP(x3, x2, x0, 0xC19BF174, 0x9BDC06A7, 0x80DEB1FE, 0x72BE5D74)
        SHA256NI_GROUP(x0, x3, x1, 0x240CA1CC, 0x0FC19DC6, 0xEFBE4786, 0xE49B69C1)
        SHA256NI_GROUP(x1, x0, x2, 0x76F988DA, 0x5CB0A9DC, 0x4A7484AA, 0x2DE92C6F)
        SHA256NI_GROUP(x2, x1, x3, 0xBF597FC7, 0xB00327C8, 0xA831C66D, 0x983E5152)
        SHA256NI_GROUP(x3, x2, x0, 0x14292967, 0x06CA6351, 0xD5A79147, 0xC6E00BF3)
        SHA256NI_GROUP(x0, x3, x1, 0x53380D13, 0x4D2C6DFC, 0x2E1B2138, 0x27B70A85)
        SHA256NI_GROUP(x1, x0, x2, 0x92722C85, 0x81C2C92E, 0x766A0ABB, 0x650A7354)
        SHA256NI_GROUP(x2, x1, x3, 0xC76C51A3, 0xC24B8B70, 0xA81A664B, 0xA2BFE8A1)
        SHA256NI_GROUP(x3, x2, x0, 0x106AA070, 0xF40E3585, 0xD6990624, 0xD192E819)
        SHA256NI_GROUP(x0, x3, x1, 0x34B0BCB5, 0x2748774C, 0x1E376C08, 0x19A4C116)
        SHA256NI_ROUNDS(x1, 0x682E6FF3, 0x5B9CCA4F, 0x4ED8AA4A, 0x391C0CB3)
        SHA256NI_FINISH(x1, x0, x2)
        SHA256NI_ROUNDS(x2, 0x8CC70208, 0x84C87814, 0x78A5636F, 0x748F82EE)
        SHA256NI_FINISH(x2, x1, x3)
        SHA256NI_ROUNDS(x3, 0xC67178F2, 0xBEF9A3F7, 0xA4506CEB, 0x90BEFFFA)

        abef = _mm_add_epi32(abef, abefSaved);
        cdgh = _mm_add_epi32(cdgh, cdghSaved);
    }

    // Back to a..h: lanes {a, b, e, f} and {g, h, c, d} recombined.
    const __m128i abLow = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i ghLow = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), _mm_blend_epi16(abLow, ghLow, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain + 4), _mm_alignr_epi8(ghLow, abLow, 8));
}

}  // namespace kelvash

#else

namespace kelvash {
// Never chosen without the SHA extensions; kept so the variant table links.
void Sha256CompressShaNi(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    Sha256CompressPortable(chain, blocks, count);
}
}  // namespace kelvash

#endif
