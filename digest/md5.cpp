// MD5: four rounds of sixteen steps over each 64-byte block.
#include "digest/md5.h"

#include <bit>

namespace kelvash {
namespace {


// Message word i of the block being compressed, read straight from the input.
#define MD5_X(i) bytes::LoadLE<uint32_t>(blocks + 4 * (i))

// One step: a = b + ((a + f(b,c,d) + x + t) <<< s). b is the word computed
// last, so the word and constant go in first and each f keeps as few
// operations as possible after b: for G the term without b is added on its
// own ((b & d) and (c & ~d) never share a bit), for H and I the part without
// b is formed first.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// With x standing for b, y ^ z is ready before b is.
#define MD5_H(x, y, z) ((x) ^ ((y) ^ (z)))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Three bare statements, so each use must stand as a statement. Only a changes; the callers rotate
// the argument order (a,b,c,d then d,a,b,c ...) instead of moving values between variables.
#define MD5_STEP(f, a, b, c, d, i, t, s) \
    a += MD5_X(i) + (t);                 \
    a += f(b, c, d);                     \
    a = std::rotl(a, s) + b;
// The same step as MD5_STEP with G = (b & d) | (c & ~d); since the terms share no bits, their sum
// equals their OR.
#define MD5_STEP_G(a, b, c, d, i, t, s) \
    a += MD5_X(i) + (t);                \
    a += (c) & ~(d);                    \
    a += (b) & (d);                     \
    a = std::rotl(a, s) + b;

// One portable entry, which is also what SingleCompress falls back to.
const EngineVariant<Compress32> kMd5Variants[] = {
    {"portable", &Md5CompressPortable, &AlwaysRuns},
};

}  // namespace

// Expects four chaining words and count * 64 readable bytes; with count 0 the loop is skipped and
// chain is rewritten with its own values.
void Md5CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    // The chaining words stay in locals across all blocks and are stored once at the end.
    uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3];
    for (; count > 0; --count, blocks += 64) {
        // Copies kept for the feed-forward addition after the 64 steps.
        const uint32_t aa = a, bb = b, cc = c, dd = d;

        // Message words follow i, 1 + 5i, 5 + 3i, 7i modulo 16 per round; the second G step, for
        // instance, takes (1 + 5 * 1) % 16 = 6.
        MD5_STEP(MD5_F, a, b, c, d, 0, 0xd76aa478, 7)
        MD5_STEP(MD5_F, d, a, b, c, 1, 0xe8c7b756, 12)
        MD5_STEP(MD5_F, c, d, a, b, 2, 0x242070db, 17)
        MD5_STEP(MD5_F, b, c, d, a, 3, 0xc1bdceee, 22)
        MD5_STEP(MD5_F, a, b, c, d, 4, 0xf57c0faf, 7)
        MD5_STEP(MD5_F, d, a, b, c, 5, 0x4787c62a, 12)
        MD5_STEP(MD5_F, c, d, a, b, 6, 0xa8304613, 17)
        MD5_STEP(MD5_F, b, c, d, a, 7, 0xfd469501, 22)
        MD5_STEP(MD5_F, a, b, c, d, 8, 0x698098d8, 7)
        MD5_STEP(MD5_F, d, a, b, c, 9, 0x8b44f7af, 12)
        MD5_STEP(MD5_F, c, d, a, b, 10, 0xffff5bb1, 17)
        MD5_STEP(MD5_F, b, c, d, a, 11, 0x895cd7be, 22)
        MD5_STEP(MD5_F, a, b, c, d, 12, 0x6b901122, 7)
        MD5_STEP(MD5_F, d, a, b, c, 13, 0xfd987193, 12)
        MD5_STEP(MD5_F, c, d, a, b, 14, 0xa679438e, 17)
        MD5_STEP(MD5_F, b, c, d, a, 15, 0x49b40821, 22)

        MD5_STEP_G(a, b, c, d, 1, 0xf61e2562, 5)
        MD5_STEP_G(d, a, b, c, 6, 0xc040b340, 9)
        MD5_STEP_G(c, d, a, b, 11, 0x265e5a51, 14)
        MD5_STEP_G(b, c, d, a, 0, 0xe9b6c7aa, 20)
        MD5_STEP_G(a, b, c, d, 5, 0xd62f105d, 5)
        MD5_STEP_G(d, a, b, c, 10, 0x02441453, 9)
        MD5_STEP_G(c, d, a, b, 15, 0xd8a1e681, 14)
        MD5_STEP_G(b, c, d, a, 4, 0xe7d3fbc8, 20)
        MD5_STEP_G(a, b, c, d, 9, 0x21e1cde6, 5)
        MD5_STEP_G(d, a, b, c, 14, 0xc33707d6, 9)
        MD5_STEP_G(c, d, a, b, 3, 0xf4d50d87, 14)
        MD5_STEP_G(b, c, d, a, 8, 0x455a14ed, 20)
        MD5_STEP_G(a, b, c, d, 13, 0xa9e3e905, 5)
        MD5_STEP_G(d, a, b, c, 2, 0xfcefa3f8, 9)
        MD5_STEP_G(c, d, a, b, 7, 0x676f02d9, 14)
        MD5_STEP_G(b, c, d, a, 12, 0x8d2a4c8a, 20)

        MD5_STEP(MD5_H, a, b, c, d, 5, 0xfffa3942, 4)
        MD5_STEP(MD5_H, d, a, b, c, 8, 0x8771f681, 11)
        MD5_STEP(MD5_H, c, d, a, b, 11, 0x6d9d6122, 16)
        MD5_STEP(MD5_H, b, c, d, a, 14, 0xfde5380c, 23)
        MD5_STEP(MD5_H, a, b, c, d, 1, 0xa4beea44, 4)
        MD5_STEP(MD5_H, d, a, b, c, 4, 0x4bdecfa9, 11)
        MD5_STEP(MD5_H, c, d, a, b, 7, 0xf6bb4b60, 16)
        MD5_STEP(MD5_H, b, c, d, a, 10, 0xbebfbc70, 23)
        MD5_STEP(MD5_H, a, b, c, d, 13, 0x289b7ec6, 4)
        MD5_STEP(MD5_H, d, a, b, c, 0, 0xeaa127fa, 11)
        MD5_STEP(MD5_H, c, d, a, b, 3, 0xd4ef3085, 16)
        MD5_STEP(MD5_H, b, c, d, a, 6, 0x04881d05, 23)
        MD5_STEP(MD5_H, a, b, c, d, 9, 0xd9d4d039, 4)
        MD5_STEP(MD5_H, d, a, b, c, 12, 0xe6db99e5, 11)
        MD5_STEP(MD5_H, c, d, a, b, 15, 0x1fa27cf8, 16)
        MD5_STEP(MD5_H, b, c, d, a, 2, 0xc4ac5665, 23)

        MD5_STEP(MD5_I, a, b, c, d, 0, 0xf4292244, 6)
        MD5_STEP(MD5_I, d, a, b, c, 7, 0x432aff97, 10)
        MD5_STEP(MD5_I, c, d, a, b, 14, 0xab9423a7, 15)
        MD5_STEP(MD5_I, b, c, d, a, 5, 0xfc93a039, 21)
        MD5_STEP(MD5_I, a, b, c, d, 12, 0x655b59c3, 6)
        MD5_STEP(MD5_I, d, a, b, c, 3, 0x8f0ccc92, 10)
        MD5_STEP(MD5_I, c, d, a, b, 10, 0xffeff47d, 15)
        MD5_STEP(MD5_I, b, c, d, a, 1, 0x85845dd1, 21)
        MD5_STEP(MD5_I, a, b, c, d, 8, 0x6fa87e4f, 6)
        MD5_STEP(MD5_I, d, a, b, c, 15, 0xfe2ce6e0, 10)
        MD5_STEP(MD5_I, c, d, a, b, 6, 0xa3014314, 15)
        MD5_STEP(MD5_I, b, c, d, a, 13, 0x4e0811a1, 21)
        MD5_STEP(MD5_I, a, b, c, d, 4, 0xf7537e82, 6)
        MD5_STEP(MD5_I, d, a, b, c, 11, 0xbd3af235, 10)
        MD5_STEP(MD5_I, c, d, a, b, 2, 0x2ad7d2bb, 15)
        MD5_STEP(MD5_I, b, c, d, a, 9, 0xeb86d391, 21)

        a += aa;
        // The feed-forward addition wraps modulo 2^32.
        b += bb;
        c += cc;
        d += dd;
    }
    // Written back only after the last block.
    chain[0] = a;
    chain[1] = b;
    chain[2] = c;
    chain[3] = d;
}

// A span over the static table, valid for the program's lifetime.
std::span<const EngineVariant<Compress32>> Md5Traits::Variants() { return kMd5Variants; }

bool THC_md5::SelfTest()
{
    // Checks two inputs against known hex digests and returns RunSelfTest's result.
    return RunSelfTest<THC_md5>("abc", "900150983cd24fb0d6963f7d28e17f72",
                                "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b");
}

// Resets the state to MD5's initial chaining words.
void THC_md5::Init() { InitWith(kMd5Initial); }

// The four chaining words make the digest.
void THC_md5::Final(void* digest) { FinalWith(digest, 4); }

}  // namespace kelvash
