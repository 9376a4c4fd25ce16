/*
 * Provides the portable SHA-512 compressor, the table that pairs each compressor with the CPU
 * features it needs, and the width-specific hooks of SHA-384 and SHA-512. Both widths share one
 * compressor and base class: Init loads that width's eight initial chaining words, Final writes
 * out six of them for SHA-384 or all eight for SHA-512, and SelfTest checks the digests of two
 * fixed messages.
 */
#include "digest/sha512.h"

#include "digest/sha512_steps.h"

namespace kelvash {
namespace {

// FIPS 180-2 5.3.3 and 5.3.4.

constexpr const char* kAbc = "abc";
// 112 bytes, and with the pad byte and the 16-byte length that makes 129 bytes, one more than a
// block, so this message exercises the two-block path.
constexpr const char* kTwoBlockText =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

const EngineVariant<Compress64> kSha512Variants[] = {
    {"portable", &Sha512CompressPortable, &AlwaysRuns},
#if defined(__x86_64__)
    {"avx2", &Sha512CompressAvx2, [](const cpu::Features& f) { return f.avx2 && f.bmi1 && f.bmi2; }},
    {"avx512", &Sha512CompressAvx512,
     [](const cpu::Features& f) { return f.avx2 && f.bmi1 && f.bmi2 && f.avx512f && f.avx512vl; }},
#endif
};

}  // namespace

// Runs count 128-byte blocks into chain in place, and a count of 0 leaves chain untouched.
void Sha512CompressPortable(uint64_t* chain, const uint8_t* blocks, size_t count)
{
    using namespace sha512;
    // The schedule lives in a ring of 16 words, each extended just before
    // its step: cheaper than a separate pass over 80 words.
    uint64_t w[16];
    uint64_t a = chain[0], b = chain[1], c = chain[2], d = chain[3];
    uint64_t e = chain[4], f = chain[5], g = chain[6], h = chain[7];
    for (; count > 0; --count, blocks += 128) {
        for (int t = 0; t < 16; ++t) w[t] = bytes::LoadBE<uint64_t>(blocks + 8 * t);

// SHA512_STEPS renames a..h at each step, so h ends up as the new a and d as the new e. From step
// 16 on, the ring slot is extended in place: at t = 16, w[0] += SmallSigma1(w[14]) + w[9] +
// SmallSigma0(w[1]) yields W16 from W14, W9, W1 and W0.
#define SHA512_PORTABLE_STEP(a, b, c, d, e, f, g, h, t, k)                                          \
    if constexpr ((t) >= 16)                                                                        \
        w[(t) % 16] += SmallSigma1(w[((t) - 2) % 16]) + w[((t) - 7) % 16] + SmallSigma0(w[((t) - 15) % 16]); \
    h += BigSigma1(e) + Ch(e, f, g) + (k) + w[(t) % 16];                                            \
    d += h;                                                                                         \
    h += BigSigma0(a) + Maj(a, b, c);
        // 80 steps make ten full turns of the eight-name rotation, so afterwards each name holds
        // its own variable again and the feed-forward below can add by name.
        SHA512_STEPS(SHA512_PORTABLE_STEP)
#undef SHA512_PORTABLE_STEP

        a = chain[0] += a;
        b = chain[1] += b;
        c = chain[2] += c;
        d = chain[3] += d;
        e = chain[4] += e;
        f = chain[5] += f;
        g = chain[6] += g;
        h = chain[7] += h;
    }
    SecureWipe(w, sizeof w);
}

std::span<const EngineVariant<Compress64>> Sha512Traits::Variants() { return kSha512Variants; }

bool THC_sha384::SelfTest()
{
    return RunSelfTest<THC_sha384>(
        kAbc, "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C825A7",
        kTwoBlockText, "09330C33F71147E83D192FC782CD1B4753111B173B3B05D22FA08086E3B0F712FCC7C71A557E2DB966C3E9FA91746039");
}

void THC_sha384::Init() { InitWith(kSha384Initial); }

// Six 64-bit words are 48 bytes, which is 384 bits.
void THC_sha384::Final(void* digest) { FinalWith(digest, 6); }

bool THC_sha512::SelfTest()
{
    return RunSelfTest<THC_sha512>(
        kAbc,
        "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
        "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F",
        kTwoBlockText,
        "8E959B75DAE313DA8CF4F72814FC143F8F7779C6EB9F7FA17299AEADB6889018"
        "501D289E4900F7E4331B99DEC4B5433AC7D329EEB6DD26545E96E55B874BE909");
}

void THC_sha512::Init() { InitWith(kSha512Initial); }

void THC_sha512::Final(void* digest) { FinalWith(digest, 8); }

}  // namespace kelvash
