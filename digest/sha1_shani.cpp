// SHA-1 with the SHA extensions. sha1rnds4 runs four steps on the state
// A..D (A in the top lane); the fifth word travels with the schedule words:
// sha1nexte adds E, which after four steps is the A of four steps before
// rotated by 30, to the next four words. Each group extends the schedule for
// the groups ahead.
#include "digest/sha1.h"
#include "digest/cpu_features.h"
#include "digest/prefetch_ahead.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define KELVASH_SHANI __attribute__((target("sha,sse4.1,ssse3")))

// Four steps with the words x (W(t) in the top lane) and step function
// fn (0 to 3): ein gets E added, eout keeps A..D for the next group's E.
#define SHA1NI_ROUNDS(x, ein, eout, fn)    \
    ein = _mm_sha1nexte_epu32(ein, x);     \
    eout = abcd;                           \
    abcd = _mm_sha1rnds4_epu32(abcd, ein, fn);

// Group j uses X(j) in cur. START begins X(j+3) = msg1(X(j-1), X(j)) in the
// register of X(j-1); MIX adds X(j) to the start of X(j+2); FINISH completes
// X(j+1) with X(j).
#define SHA1NI_START(cur, prev) prev = _mm_sha1msg1_epu32(prev, cur);
#define SHA1NI_MIX(cur, next2) next2 = _mm_xor_si128(next2, cur);
#define SHA1NI_FINISH(cur, next) next = _mm_sha1msg2_epu32(next, cur);

// A middle group (3 to 16): X(j) in cur, X(j+1) in next, X(j+2) in next2,
// X(j-1) in prev.
#define SHA1NI_GROUP(cur, next, next2, prev, ein, eout, fn) \
    SHA1NI_ROUNDS(cur, ein, eout, fn)                       \
    SHA1NI_FINISH(cur, next)                                \
    SHA1NI_MIX(cur, next2)                                  \
    SHA1NI_START(cur, prev)

namespace kelvash {

KELVASH_SHANI void Sha1CompressShaNi(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    cpu::ClearUpperHalves();
    // Big-endian words with W(t) in the top lane: reverse all 16 bytes.
    const __m128i blockSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);

    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chain)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(chain[4]), 0, 0, 0);
    __m128i e1;

    for (; count > 0; --count, blocks += 64) {
        PrefetchBlockAhead(blocks);
        const __m128i abcdSaved = abcd, eSaved = e0;
        const __m128i* in = reinterpret_cast<const __m128i*>(blocks);
        __m128i x0 = _mm_shuffle_epi8(_mm_loadu_si128(in + 0), blockSwap);
        __m128i x1 = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), blockSwap);
        __m128i x2 = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), blockSwap);
        __m128i x3 = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), blockSwap);

        e0 = _mm_add_epi32(e0, x0);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        SHA1NI_ROUNDS(x1, e1, e0, 0)
        SHA1NI_START(x1, x0)
        SHA1NI_ROUNDS(x2, e0, e1, 0)
        SHA1NI_MIX(x2, x0)
        SHA1NI_START(x2, x1)
        SHA1NI_GROUP(x3, x0, x1, x2, e1, e0, 0)
        SHA1NI_GROUP(x0, x1, x2, x3, e0, e1, 0)
        SHA1NI_GROUP(x1, x2, x3, x0, e1, e0, 1)
        SHA1NI_GROUP(x2, x3, x0, x1, e0, e1, 1)
        SHA1NI_GROUP(x3, x0, x1, x2, e1, e0, 1)
        SHA1NI_GROUP(x0, x1, x2, x3, e0, e1, 1)
        SHA1NI_GROUP(x1, x2, x3, x0, e1, e0, 1)
        SHA1NI_GROUP(x2, x3, x0, x1, e0, e1, 2)
        SHA1NI_GROUP(x3, x0, x1, x2, e1, e0, 2)
        SHA1NI_GROUP(x0, x1, x2, x3, e0, e1, 2)
        SHA1NI_GROUP(x1, x2, x3, x0, e1, e0, 2)
        SHA1NI_GROUP(x2, x3, x0, x1, e0, e1, 2)
        SHA1NI_GROUP(x3, x0, x1, x2, e1, e0, 3)
        SHA1NI_GROUP(x0, x1, x2, x3, e0, e1, 3)
        SHA1NI_ROUNDS(x1, e1, e0, 3)
        SHA1NI_FINISH(x1, x2)
        SHA1NI_MIX(x1, x3)
        SHA1NI_ROUNDS(x2, e0, e1, 3)
        SHA1NI_FINISH(x2, x3)
        SHA1NI_ROUNDS(x3, e1, e0, 3)
        // E of the block's end: A before the last group, rotated, plus E.
        e0 = _mm_sha1nexte_epu32(e0, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }

    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), _mm_shuffle_epi32(abcd, 0x1B));
    chain[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

}  // namespace kelvash

#else

namespace kelvash {
// Never chosen without the SHA extensions; kept so the variant table links.
void Sha1CompressShaNi(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    Sha1CompressPortable(chain, blocks, count);
}
}  // namespace kelvash

#endif
