/*
 * Computes the SHA-256 compression in portable C++ and offers it, with the SHA-NI engine, through
 * the variant table that Sha256Traits::Variants returns. Sha256CompressPortable loads each 64-byte
 * block as big-endian words into a 16-word ring, which the step macros extend in place. It runs 64
 * unrolled steps with their round constants inline and adds the result onto the eight chaining
 * words. THC_sha256 starts from kSha256Initial, writes eight words at the end, and checks itself
 * against two known digests.
 */
#include "digest/sha256.h"

#include <bit>

namespace kelvash {
namespace {


// Uses the same three flags as the SHA-NI engine's target attribute.
bool HasShaNi(const cpu::Features& f) { return f.sha && f.sse41 && f.ssse3; }

// Entries pair a name and an engine with the test for whether that engine may run here.
const EngineVariant<Compress32> kSha256Variants[] = {
    {"portable", &Sha256CompressPortable, &AlwaysRuns},
    {"sha-ni", &Sha256CompressShaNi, &HasShaNi},
};

// The big sigmas mix the working variables a and e. The small ones, which use a plain shift in
// place of a third rotation, only extend the schedule.
#define SHA256_BSIG0(x) (std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22))
#define SHA256_BSIG1(x) (std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25))
#define SHA256_SSIG0(x) (std::rotr(x, 7) ^ std::rotr(x, 18) ^ ((x) >> 3))
#define SHA256_SSIG1(x) (std::rotr(x, 17) ^ std::rotr(x, 19) ^ ((x) >> 10))
#define SHA256_CH(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// Majority: (x & y) and z & (x ^ y) never share a set bit, so adding them equals OR-ing them.
#define SHA256_MAJ(x, y, z) (((x) & (y)) + ((z) & ((x) ^ (y))))

// The schedule is kept as a ring of 16 words: W(t) replaces W(t-16), and
// W(t-2), W(t-7), W(t-15) sit at (t+14), (t+9), (t+1) modulo 16.
#define SHA256_W(t) w[(t) & 15]
// The slot already holds W(t-16), so += yields W(t) = SSIG1(W(t-2)) + W(t-7) + SSIG0(W(t-15)) +
// W(t-16); for t = 16 that is w[0] += SSIG1(w[14]) + w[9] + SSIG0(w[1]).
#define SHA256_NEXT(t)                                                                 \
    (SHA256_W(t) += SHA256_SSIG1(SHA256_W((t) + 14)) + SHA256_W((t) + 9) + \
                    SHA256_SSIG0(SHA256_W((t) + 1)))

// One step; the caller rotates the roles of a..h instead of moving values.
#define SHA256_STEP(a, b, c, d, e, f, g, h, k, wt)                       \
    h += SHA256_BSIG1(e) + SHA256_CH(e, f, g) + (k) + (wt);             \
    d += h;                                                              \
    h += SHA256_BSIG0(a) + SHA256_MAJ(a, b, c);

// Steps 0-15 take the loaded words, later ones extend the ring first.
#define S2_A(a, b, c, d, e, f, g, h, t, k) SHA256_STEP(a, b, c, d, e, f, g, h, k##u, SHA256_W(t))
// k##u pastes a u suffix onto each constant, so all 64 constants are unsigned literals.
#define S2_B(a, b, c, d, e, f, g, h, t, k) SHA256_STEP(a, b, c, d, e, f, g, h, k##u, SHA256_NEXT(t))

}  // namespace

void Sha256CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3];
    uint32_t e = chain[4], f = chain[5], g = chain[6], h = chain[7];
    uint32_t w[16];
    for (; count > 0; --count, blocks += 64) {
        for (int i = 0; i < 16; ++i) w[i] = bytes::LoadBE<uint32_t>(blocks + 4 * i);
        // These are the block's starting words, added back after step 63.
        const uint32_t aa = a, bb = b, cc = c, dd = d, ee = e, ff = f, gg = g, hh = h;

        // Each step adds T1 into h, then adds h into d, which becomes the new E, then adds T2 into
        // h, which becomes the new A. The next call shifts the argument list right by one. Because
        // 64 is a multiple of 8, a..h are back at A..H for the feed-forward.
        S2_A(a, b, c, d, e, f, g, h, 0, 0x428A2F98)
        S2_A(h, a, b, c, d, e, f, g, 1, 0x71374491)
        S2_A(g, h, a, b, c, d, e, f, 2, 0xB5C0FBCF)
        S2_A(f, g, h, a, b, c, d, e, 3, 0xE9B5DBA5)
        S2_A(e, f, g, h, a, b, c, d, 4, 0x3956C25B)
        S2_A(d, e, f, g, h, a, b, c, 5, 0x59F111F1)
        S2_A(c, d, e, f, g, h, a, b, 6, 0x923F82A4)
        S2_A(b, c, d, e, f, g, h, a, 7, 0xAB1C5ED5)
        S2_A(a, b, c, d, e, f, g, h, 8, 0xD807AA98)
        S2_A(h, a, b, c, d, e, f, g, 9, 0x12835B01)
        S2_A(g, h, a, b, c, d, e, f, 10, 0x243185BE)
        S2_A(f, g, h, a, b, c, d, e, 11, 0x550C7DC3)
        S2_A(e, f, g, h, a, b, c, d, 12, 0x72BE5D74)
        S2_A(d, e, f, g, h, a, b, c, 13, 0x80DEB1FE)
        S2_A(c, d, e, f, g, h, a, b, 14, 0x9BDC06A7)
        S2_A(b, c, d, e, f, g, h, a, 15, 0xC19BF174)
        S2_B(a, b, c, d, e, f, g, h, 16, 0xE49B69C1)
        S2_B(h, a, b, c, d, e, f, g, 17, 0xEFBE4786)
        S2_B(g, h, a, b, c, d, e, f, 18, 0x0FC19DC6)
        S2_B(f, g, h, a, b, c, d, e, 19, 0x240CA1CC)
        S2_B(e, f, g, h, a, b, c, d, 20, 0x2DE92C6F)
        S2_B(d, e, f, g, h, a, b, c, 21, 0x4A7484AA)
        S2_B(c, d, e, f, g, h, a, b, 22, 0x5CB0A9DC)
        S2_B(b, c, d, e, f, g, h, a, 23, 0x76F988DA)
        S2_B(a, b, c, d, e, f, g, h, 24, 0x983E5152)
        S2_B(h, a, b, c, d, e, f, g, 25, 0xA831C66D)
        S2_B(g, h, a, b, c, d, e, f, 26, 0xB00327C8)
        S2_B(f, g, h, a, b, c, d, e, 27, 0xBF597FC7)
        S2_B(e, f, g, h, a, b, c, d, 28, 0xC6E00BF3)
        S2_B(d, e, f, g, h, a, b, c, 29, 0xD5A79147)
        S2_B(c, d, e, f, g, h, a, b, 30, 0x06CA6351)
        S2_B(b, c, d, e, f, g, h, a, 31, 0x14292967)
        S2_B(a, b, c, d, e, f, g, h, 32, 0x27B70A85)
        S2_B(h, a, b, c, d, e, f, g, 33, 0x2E1B2138)
        S2_B(g, h, a, b, c, d, e, f, 34, 0x4D2C6DFC)
        S2_B(f, g, h, a, b, c, d, e, 35, 0x53380D13)
        S2_B(e, f, g, h, a, b, c, d, 36, 0x650A7354)
        S2_B(d, e, f, g, h, a, b, c, 37, 0x766A0ABB)
        S2_B(c, d, e, f, g, h, a, b, 38, 0x81C2C92E)
        S2_B(b, c, d, e, f, g, h, a, 39, 0x92722C85)
        S2_B(a, b, c, d, e, f, g, h, 40, 0xA2BFE8A1)
        S2_B(h, a, b, c, d, e, f, g, 41, 0xA81A664B)
        S2_B(g, h, a, b, c, d, e, f, 42, 0xC24B8B70)
        S2_B(f, g, h, a, b, c, d, e, 43, 0xC76C51A3)
        S2_B(e, f, g, h, a, b, c, d, 44, 0xD192E819)
        S2_B(d, e, f, g, h, a, b, c, 45, 0xD6990624)
        S2_B(c, d, e, f, g, h, a, b, 46, 0xF40E3585)
        S2_B(b, c, d, e, f, g, h, a, 47, 0x106AA070)
        S2_B(a, b, c, d, e, f, g, h, 48, 0x19A4C116)
        S2_B(h, a, b, c, d, e, f, g, 49, 0x1E376C08)
        S2_B(g, h, a, b, c, d, e, f, 50, 0x2748774C)
        S2_B(f, g, h, a, b, c, d, e, 51, 0x34B0BCB5)
        S2_B(e, f, g, h, a, b, c, d, 52, 0x391C0CB3)
        S2_B(d, e, f, g, h, a, b, c, 53, 0x4ED8AA4A)
        S2_B(c, d, e, f, g, h, a, b, 54, 0x5B9CCA4F)
        S2_B(b, c, d, e, f, g, h, a, 55, 0x682E6FF3)
        S2_B(a, b, c, d, e, f, g, h, 56, 0x748F82EE)
        S2_B(h, a, b, c, d, e, f, g, 57, 0x78A5636F)
        S2_B(g, h, a, b, c, d, e, f, 58, 0x84C87814)
        S2_B(f, g, h, a, b, c, d, e, 59, 0x8CC70208)
        S2_B(e, f, g, h, a, b, c, d, 60, 0x90BEFFFA)
        S2_B(d, e, f, g, h, a, b, c, 61, 0xA4506CEB)
        S2_B(c, d, e, f, g, h, a, b, 62, 0xBEF9A3F7)
        S2_B(b, c, d, e, f, g, h, a, 63, 0xC67178F2)
        a += aa;
        b += bb;
        c += cc;
        d += dd;
        e += ee;
        f += ff;
        g += gg;
        h += hh;
    }
    // With count 0 the loop does not run and the chain is written back unchanged.
    chain[0] = a;
    chain[1] = b;
    chain[2] = c;
    chain[3] = d;
    chain[4] = e;
    chain[5] = f;
    chain[6] = g;
    chain[7] = h;
    // The ring holds words derived from the message; it is passed to SecureWipe once all blocks
    // are done.
    SecureWipe(w, sizeof w);
}

std::span<const EngineVariant<Compress32>> Sha256Traits::Variants() { return kSha256Variants; }

bool THC_sha256::SelfTest()
{
    // These are known answers for the one-block "abc" and for the 56-byte message, whose padding
    // needs a second block.
    return RunSelfTest<THC_sha256>(
        "abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD",
        "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
        "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1");
}

void THC_sha256::Init() { InitWith(kSha256Initial); }

// 8 is kChainWords: eight 32-bit words give 256 bits.
void THC_sha256::Final(void* digest) { FinalWith(digest, 8); }

}  // namespace kelvash
