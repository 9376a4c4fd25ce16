/*
 * Computes the SHA-1 compression in portable C++ and offers it, with the SHA-NI engine, through
 * the variant table that Sha1Traits::Variants returns. Sha1CompressPortable folds count 64-byte
 * blocks into the five chaining words. Each block is loaded as big-endian words into a 16-word
 * ring, run through 80 unrolled steps and added back onto the words it started from. THC_sha1
 * starts a message from kSha1Initial, ends it by writing five words, and checks itself against two
 * known digests.
 */
#include "digest/sha1.h"

#include <bit>

namespace kelvash {

namespace {


// Decides whether the SHA-NI engine may run; the three flags match the target attribute that
// engine is compiled with.
bool HasShaNi(const cpu::Features& f) { return f.sha && f.sse41 && f.ssse3; }

// Each entry pairs a name and an engine with the test for whether that engine may run here.
const EngineVariant<Compress32> kSha1Variants[] = {
    {"portable", &Sha1CompressPortable, &AlwaysRuns},
    {"sha-ni", &Sha1CompressShaNi, &HasShaNi},
};

// The schedule is kept as a ring of 16 words: W(t) replaces W(t-16), and
// W(t-3), W(t-8), W(t-14) sit at (t+13), (t+8), (t+2) modulo 16.
#define SHA1_W(t) w[(t) & 15]
// Computes W(t) = rotl(W(t-3) ^ W(t-8) ^ W(t-14) ^ W(t-16), 1) and writes it over the slot of
// W(t-16); for t = 20 it reads w[1], w[12], w[6] and w[4], and writes w[4].
#define SHA1_NEXT(t)                                                                        \
    (SHA1_W(t) = std::rotl(SHA1_W((t) + 13) ^ SHA1_W((t) + 8) ^ SHA1_W((t) + 2) ^ SHA1_W(t), 1))

// Choose takes the bits of y where x is 1 and the bits of z where x is 0, using three operations
// instead of the four in (x & y) | (~x & z).
#define SHA1_CH(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define SHA1_PARITY(x, y, z) ((x) ^ (y) ^ (z))
// Majority: the first term needs x and y both set, and the second needs them to differ, so the
// terms never share a set bit and + gives the same result as |.
#define SHA1_MAJ(x, y, z) (((x) & (y)) + ((z) & ((x) ^ (y))))

// One step; the caller rotates the roles of a..e instead of moving values.
#define SHA1_STEP(f, k, a, b, c, d, e, wt)            \
    e += std::rotl(a, 5) + f(b, c, d) + (k) + (wt); \
    b = std::rotl(b, 30);

// Steps 0-15 take the loaded words, later ones extend the ring first.
#define S1_A(a, b, c, d, e, t) SHA1_STEP(SHA1_CH, 0x5A827999u, a, b, c, d, e, SHA1_W(t))
// Steps 16-19 still use Choose, but their words W(16) to W(19) must first be produced in the ring.
#define S1_B(a, b, c, d, e, t) SHA1_STEP(SHA1_CH, 0x5A827999u, a, b, c, d, e, SHA1_NEXT(t))
#define S1_C(a, b, c, d, e, t) SHA1_STEP(SHA1_PARITY, 0x6ED9EBA1u, a, b, c, d, e, SHA1_NEXT(t))
#define S1_D(a, b, c, d, e, t) SHA1_STEP(SHA1_MAJ, 0x8F1BBCDCu, a, b, c, d, e, SHA1_NEXT(t))
#define S1_E(a, b, c, d, e, t) SHA1_STEP(SHA1_PARITY, 0xCA62C1D6u, a, b, c, d, e, SHA1_NEXT(t))

}  // namespace

void Sha1CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3], e = chain[4];
    uint32_t w[16];
    for (; count > 0; --count, blocks += 64) {
        for (int i = 0; i < 16; ++i) w[i] = bytes::LoadBE<uint32_t>(blocks + 4 * i);
        const uint32_t aa = a, bb = b, cc = c, dd = d, ee = e;

        // Each step writes the new A into the variable that held E, so the argument list shifts
        // right by one per step and repeats every five. Because 80 is a multiple of 5, a..e hold
        // A..E again after step 79; a step count that 5 does not divide would misalign the
        // feed-forward.
        S1_A(a, b, c, d, e, 0)
        S1_A(e, a, b, c, d, 1)
        S1_A(d, e, a, b, c, 2)
        S1_A(c, d, e, a, b, 3)
        S1_A(b, c, d, e, a, 4)
        S1_A(a, b, c, d, e, 5)
        S1_A(e, a, b, c, d, 6)
        S1_A(d, e, a, b, c, 7)
        S1_A(c, d, e, a, b, 8)
        S1_A(b, c, d, e, a, 9)
        S1_A(a, b, c, d, e, 10)
        S1_A(e, a, b, c, d, 11)
        S1_A(d, e, a, b, c, 12)
        S1_A(c, d, e, a, b, 13)
        S1_A(b, c, d, e, a, 14)
        S1_A(a, b, c, d, e, 15)
        S1_B(e, a, b, c, d, 16)
        S1_B(d, e, a, b, c, 17)
        S1_B(c, d, e, a, b, 18)
        S1_B(b, c, d, e, a, 19)

        S1_C(a, b, c, d, e, 20)
        S1_C(e, a, b, c, d, 21)
        S1_C(d, e, a, b, c, 22)
        S1_C(c, d, e, a, b, 23)
        S1_C(b, c, d, e, a, 24)
        S1_C(a, b, c, d, e, 25)
        S1_C(e, a, b, c, d, 26)
        S1_C(d, e, a, b, c, 27)
        S1_C(c, d, e, a, b, 28)
        S1_C(b, c, d, e, a, 29)
        S1_C(a, b, c, d, e, 30)
        S1_C(e, a, b, c, d, 31)
        S1_C(d, e, a, b, c, 32)
        S1_C(c, d, e, a, b, 33)
        S1_C(b, c, d, e, a, 34)
        S1_C(a, b, c, d, e, 35)
        S1_C(e, a, b, c, d, 36)
        S1_C(d, e, a, b, c, 37)
        S1_C(c, d, e, a, b, 38)
        S1_C(b, c, d, e, a, 39)

        S1_D(a, b, c, d, e, 40)
        S1_D(e, a, b, c, d, 41)
        S1_D(d, e, a, b, c, 42)
        S1_D(c, d, e, a, b, 43)
        S1_D(b, c, d, e, a, 44)
        S1_D(a, b, c, d, e, 45)
        S1_D(e, a, b, c, d, 46)
        S1_D(d, e, a, b, c, 47)
        S1_D(c, d, e, a, b, 48)
        S1_D(b, c, d, e, a, 49)
        S1_D(a, b, c, d, e, 50)
        S1_D(e, a, b, c, d, 51)
        S1_D(d, e, a, b, c, 52)
        S1_D(c, d, e, a, b, 53)
        S1_D(b, c, d, e, a, 54)
        S1_D(a, b, c, d, e, 55)
        S1_D(e, a, b, c, d, 56)
        S1_D(d, e, a, b, c, 57)
        S1_D(c, d, e, a, b, 58)
        S1_D(b, c, d, e, a, 59)

        S1_E(a, b, c, d, e, 60)
        S1_E(e, a, b, c, d, 61)
        S1_E(d, e, a, b, c, 62)
        S1_E(c, d, e, a, b, 63)
        S1_E(b, c, d, e, a, 64)
        S1_E(a, b, c, d, e, 65)
        S1_E(e, a, b, c, d, 66)
        S1_E(d, e, a, b, c, 67)
        S1_E(c, d, e, a, b, 68)
        S1_E(b, c, d, e, a, 69)
        S1_E(a, b, c, d, e, 70)
        S1_E(e, a, b, c, d, 71)
        S1_E(d, e, a, b, c, 72)
        S1_E(c, d, e, a, b, 73)
        S1_E(b, c, d, e, a, 74)
        S1_E(a, b, c, d, e, 75)
        S1_E(e, a, b, c, d, 76)
        S1_E(d, e, a, b, c, 77)
        S1_E(c, d, e, a, b, 78)
        S1_E(b, c, d, e, a, 79)

        a += aa;
        b += bb;
        c += cc;
        d += dd;
        e += ee;
    }
    // With count 0 the loop never runs and the chain is written back unchanged.
    chain[0] = a;
    chain[1] = b;
    chain[2] = c;
    chain[3] = d;
    chain[4] = e;
    // The ring holds words derived from the message; it is passed to SecureWipe once all blocks
    // are done.
    SecureWipe(w, sizeof w);
}

std::span<const EngineVariant<Compress32>> Sha1Traits::Variants() { return kSha1Variants; }

bool THC_sha1::SelfTest()
{
    // The second message is 56 bytes. With the 0x80 byte and the 8-byte length it needs 65 bytes,
    // so the padding spills into a second block and this known answer covers the two-block path.
    return RunSelfTest<THC_sha1>("abc", "A9993E364706816ABA3E25717850C26C9CD0D89D",
                                 "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                                 "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
}

void THC_sha1::Init() { InitWith(kSha1Initial); }

// 5 is kChainWords: five 32-bit words give the 160 bits that GetHashSize reports.
void THC_sha1::Final(void* digest) { FinalWith(digest, 5); }

}  // namespace kelvash
