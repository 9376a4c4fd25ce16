// RIPEMD-128: two lines of four rounds over each 64-byte block.
#include "digest/ripemd128.h"

#include <bit>

#include "digest/ripemd_steps.h"

namespace kelvash {
namespace {


// a = (a + f(b,c,d) + x + k) <<< s.
// The word and constant go in first, so only f waits for b.
#define RMD128_STEP(f, a, b, c, d, i, k, s) \
    a = R::f(a + RMD_X(i) + (k), b, c, d); \
    a = std::rotl(a, s);

// The left line (a..d) and the right line (aa..dd) are independent until the
// final addition; their steps alternate so the processor can run both at once.
template <typename R>
[[gnu::always_inline]] inline void Ripemd128Blocks(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    // Each pass hashes one 64-byte block into chain, and the next pass starts from the words this
    // one left there, so one call with count blocks gives the same result as count calls of one
    // block each. A count of zero returns at once with chain unchanged.
    for (; count > 0; --count, blocks += 64) {
        // Instead of moving values after every step, each step names the four variables in a
        // rotated order (a, d, c, b, then a again). A round has 16 steps, a multiple of 4, so
        // every round starts again with a in the first place.
        uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3];
        // The right line starts from the same chaining words as the left. chain itself is not
        // written until both lines finish, so the combination below still reads this block's input
        // words from it.
        uint32_t aa = a, bb = b, cc = c, dd = d;

        // round 1
        RMD128_STEP(F1, a, b, c, d, 0, 0x00000000, 11)
        RMD128_STEP(F4, aa, bb, cc, dd, 5, 0x50a28be6, 8)
        RMD128_STEP(F1, d, a, b, c, 1, 0x00000000, 14)
        RMD128_STEP(F4, dd, aa, bb, cc, 14, 0x50a28be6, 9)
        RMD128_STEP(F1, c, d, a, b, 2, 0x00000000, 15)
        RMD128_STEP(F4, cc, dd, aa, bb, 7, 0x50a28be6, 9)
        RMD128_STEP(F1, b, c, d, a, 3, 0x00000000, 12)
        RMD128_STEP(F4, bb, cc, dd, aa, 0, 0x50a28be6, 11)
        RMD128_STEP(F1, a, b, c, d, 4, 0x00000000, 5)
        RMD128_STEP(F4, aa, bb, cc, dd, 9, 0x50a28be6, 13)
        RMD128_STEP(F1, d, a, b, c, 5, 0x00000000, 8)
        RMD128_STEP(F4, dd, aa, bb, cc, 2, 0x50a28be6, 15)
        RMD128_STEP(F1, c, d, a, b, 6, 0x00000000, 7)
        RMD128_STEP(F4, cc, dd, aa, bb, 11, 0x50a28be6, 15)
        RMD128_STEP(F1, b, c, d, a, 7, 0x00000000, 9)
        RMD128_STEP(F4, bb, cc, dd, aa, 4, 0x50a28be6, 5)
        RMD128_STEP(F1, a, b, c, d, 8, 0x00000000, 11)
        RMD128_STEP(F4, aa, bb, cc, dd, 13, 0x50a28be6, 7)
        RMD128_STEP(F1, d, a, b, c, 9, 0x00000000, 13)
        RMD128_STEP(F4, dd, aa, bb, cc, 6, 0x50a28be6, 7)
        RMD128_STEP(F1, c, d, a, b, 10, 0x00000000, 14)
        RMD128_STEP(F4, cc, dd, aa, bb, 15, 0x50a28be6, 8)
        RMD128_STEP(F1, b, c, d, a, 11, 0x00000000, 15)
        RMD128_STEP(F4, bb, cc, dd, aa, 8, 0x50a28be6, 11)
        RMD128_STEP(F1, a, b, c, d, 12, 0x00000000, 6)
        RMD128_STEP(F4, aa, bb, cc, dd, 1, 0x50a28be6, 14)
        RMD128_STEP(F1, d, a, b, c, 13, 0x00000000, 7)
        RMD128_STEP(F4, dd, aa, bb, cc, 10, 0x50a28be6, 14)
        RMD128_STEP(F1, c, d, a, b, 14, 0x00000000, 9)
        RMD128_STEP(F4, cc, dd, aa, bb, 3, 0x50a28be6, 12)
        RMD128_STEP(F1, b, c, d, a, 15, 0x00000000, 8)
        RMD128_STEP(F4, bb, cc, dd, aa, 12, 0x50a28be6, 6)
        // round 2
        RMD128_STEP(F2, a, b, c, d, 7, 0x5a827999, 7)
        RMD128_STEP(F3, aa, bb, cc, dd, 6, 0x5c4dd124, 9)
        RMD128_STEP(F2, d, a, b, c, 4, 0x5a827999, 6)
        RMD128_STEP(F3, dd, aa, bb, cc, 11, 0x5c4dd124, 13)
        RMD128_STEP(F2, c, d, a, b, 13, 0x5a827999, 8)
        RMD128_STEP(F3, cc, dd, aa, bb, 3, 0x5c4dd124, 15)
        RMD128_STEP(F2, b, c, d, a, 1, 0x5a827999, 13)
        RMD128_STEP(F3, bb, cc, dd, aa, 7, 0x5c4dd124, 7)
        RMD128_STEP(F2, a, b, c, d, 10, 0x5a827999, 11)
        RMD128_STEP(F3, aa, bb, cc, dd, 0, 0x5c4dd124, 12)
        RMD128_STEP(F2, d, a, b, c, 6, 0x5a827999, 9)
        RMD128_STEP(F3, dd, aa, bb, cc, 13, 0x5c4dd124, 8)
        RMD128_STEP(F2, c, d, a, b, 15, 0x5a827999, 7)
        RMD128_STEP(F3, cc, dd, aa, bb, 5, 0x5c4dd124, 9)
        RMD128_STEP(F2, b, c, d, a, 3, 0x5a827999, 15)
        RMD128_STEP(F3, bb, cc, dd, aa, 10, 0x5c4dd124, 11)
        RMD128_STEP(F2, a, b, c, d, 12, 0x5a827999, 7)
        RMD128_STEP(F3, aa, bb, cc, dd, 14, 0x5c4dd124, 7)
        RMD128_STEP(F2, d, a, b, c, 0, 0x5a827999, 12)
        RMD128_STEP(F3, dd, aa, bb, cc, 15, 0x5c4dd124, 7)
        RMD128_STEP(F2, c, d, a, b, 9, 0x5a827999, 15)
        RMD128_STEP(F3, cc, dd, aa, bb, 8, 0x5c4dd124, 12)
        RMD128_STEP(F2, b, c, d, a, 5, 0x5a827999, 9)
        RMD128_STEP(F3, bb, cc, dd, aa, 12, 0x5c4dd124, 7)
        RMD128_STEP(F2, a, b, c, d, 2, 0x5a827999, 11)
        RMD128_STEP(F3, aa, bb, cc, dd, 4, 0x5c4dd124, 6)
        RMD128_STEP(F2, d, a, b, c, 14, 0x5a827999, 7)
        RMD128_STEP(F3, dd, aa, bb, cc, 9, 0x5c4dd124, 15)
        RMD128_STEP(F2, c, d, a, b, 11, 0x5a827999, 13)
        RMD128_STEP(F3, cc, dd, aa, bb, 1, 0x5c4dd124, 13)
        RMD128_STEP(F2, b, c, d, a, 8, 0x5a827999, 12)
        RMD128_STEP(F3, bb, cc, dd, aa, 2, 0x5c4dd124, 11)
        // round 3
        RMD128_STEP(F3, a, b, c, d, 3, 0x6ed9eba1, 11)
        RMD128_STEP(F2, aa, bb, cc, dd, 15, 0x6d703ef3, 9)
        RMD128_STEP(F3, d, a, b, c, 10, 0x6ed9eba1, 13)
        RMD128_STEP(F2, dd, aa, bb, cc, 5, 0x6d703ef3, 7)
        RMD128_STEP(F3, c, d, a, b, 14, 0x6ed9eba1, 6)
        RMD128_STEP(F2, cc, dd, aa, bb, 1, 0x6d703ef3, 15)
        RMD128_STEP(F3, b, c, d, a, 4, 0x6ed9eba1, 7)
        RMD128_STEP(F2, bb, cc, dd, aa, 3, 0x6d703ef3, 11)
        RMD128_STEP(F3, a, b, c, d, 9, 0x6ed9eba1, 14)
        RMD128_STEP(F2, aa, bb, cc, dd, 7, 0x6d703ef3, 8)
        RMD128_STEP(F3, d, a, b, c, 15, 0x6ed9eba1, 9)
        RMD128_STEP(F2, dd, aa, bb, cc, 14, 0x6d703ef3, 6)
        RMD128_STEP(F3, c, d, a, b, 8, 0x6ed9eba1, 13)
        RMD128_STEP(F2, cc, dd, aa, bb, 6, 0x6d703ef3, 6)
        RMD128_STEP(F3, b, c, d, a, 1, 0x6ed9eba1, 15)
        RMD128_STEP(F2, bb, cc, dd, aa, 9, 0x6d703ef3, 14)
        RMD128_STEP(F3, a, b, c, d, 2, 0x6ed9eba1, 14)
        RMD128_STEP(F2, aa, bb, cc, dd, 11, 0x6d703ef3, 12)
        RMD128_STEP(F3, d, a, b, c, 7, 0x6ed9eba1, 8)
        RMD128_STEP(F2, dd, aa, bb, cc, 8, 0x6d703ef3, 13)
        RMD128_STEP(F3, c, d, a, b, 0, 0x6ed9eba1, 13)
        RMD128_STEP(F2, cc, dd, aa, bb, 12, 0x6d703ef3, 5)
        RMD128_STEP(F3, b, c, d, a, 6, 0x6ed9eba1, 6)
        RMD128_STEP(F2, bb, cc, dd, aa, 2, 0x6d703ef3, 14)
        RMD128_STEP(F3, a, b, c, d, 13, 0x6ed9eba1, 5)
        RMD128_STEP(F2, aa, bb, cc, dd, 10, 0x6d703ef3, 13)
        RMD128_STEP(F3, d, a, b, c, 11, 0x6ed9eba1, 12)
        RMD128_STEP(F2, dd, aa, bb, cc, 0, 0x6d703ef3, 13)
        RMD128_STEP(F3, c, d, a, b, 5, 0x6ed9eba1, 7)
        RMD128_STEP(F2, cc, dd, aa, bb, 4, 0x6d703ef3, 7)
        RMD128_STEP(F3, b, c, d, a, 12, 0x6ed9eba1, 5)
        RMD128_STEP(F2, bb, cc, dd, aa, 13, 0x6d703ef3, 5)
        // round 4
        RMD128_STEP(F4, a, b, c, d, 1, 0x8f1bbcdc, 11)
        RMD128_STEP(F1, aa, bb, cc, dd, 8, 0x00000000, 15)
        RMD128_STEP(F4, d, a, b, c, 9, 0x8f1bbcdc, 12)
        RMD128_STEP(F1, dd, aa, bb, cc, 6, 0x00000000, 5)
        RMD128_STEP(F4, c, d, a, b, 11, 0x8f1bbcdc, 14)
        RMD128_STEP(F1, cc, dd, aa, bb, 4, 0x00000000, 8)
        RMD128_STEP(F4, b, c, d, a, 10, 0x8f1bbcdc, 15)
        RMD128_STEP(F1, bb, cc, dd, aa, 1, 0x00000000, 11)
        RMD128_STEP(F4, a, b, c, d, 0, 0x8f1bbcdc, 14)
        RMD128_STEP(F1, aa, bb, cc, dd, 3, 0x00000000, 14)
        RMD128_STEP(F4, d, a, b, c, 8, 0x8f1bbcdc, 15)
        RMD128_STEP(F1, dd, aa, bb, cc, 11, 0x00000000, 14)
        RMD128_STEP(F4, c, d, a, b, 12, 0x8f1bbcdc, 9)
        RMD128_STEP(F1, cc, dd, aa, bb, 15, 0x00000000, 6)
        RMD128_STEP(F4, b, c, d, a, 4, 0x8f1bbcdc, 8)
        RMD128_STEP(F1, bb, cc, dd, aa, 0, 0x00000000, 14)
        RMD128_STEP(F4, a, b, c, d, 13, 0x8f1bbcdc, 9)
        RMD128_STEP(F1, aa, bb, cc, dd, 5, 0x00000000, 6)
        RMD128_STEP(F4, d, a, b, c, 3, 0x8f1bbcdc, 14)
        RMD128_STEP(F1, dd, aa, bb, cc, 12, 0x00000000, 9)
        RMD128_STEP(F4, c, d, a, b, 7, 0x8f1bbcdc, 5)
        RMD128_STEP(F1, cc, dd, aa, bb, 2, 0x00000000, 12)
        RMD128_STEP(F4, b, c, d, a, 15, 0x8f1bbcdc, 6)
        RMD128_STEP(F1, bb, cc, dd, aa, 13, 0x00000000, 9)
        RMD128_STEP(F4, a, b, c, d, 14, 0x8f1bbcdc, 8)
        RMD128_STEP(F1, aa, bb, cc, dd, 9, 0x00000000, 12)
        RMD128_STEP(F4, d, a, b, c, 5, 0x8f1bbcdc, 6)
        RMD128_STEP(F1, dd, aa, bb, cc, 7, 0x00000000, 5)
        RMD128_STEP(F4, c, d, a, b, 6, 0x8f1bbcdc, 5)
        RMD128_STEP(F1, cc, dd, aa, bb, 10, 0x00000000, 15)
        RMD128_STEP(F4, b, c, d, a, 2, 0x8f1bbcdc, 12)
        RMD128_STEP(F1, bb, cc, dd, aa, 14, 0x00000000, 8)


        const uint32_t t = chain[1] + c + dd;
        // The order of these lines is fixed: each one reads the chain word that the next line
        // overwrites. New word i is old chain[(i+1) mod 4] plus left word i+2 plus right word i+3;
        // for i = 1 that is chain[2] + d + aa.
        chain[1] = chain[2] + d + aa;
        chain[2] = chain[3] + a + bb;
        chain[3] = chain[0] + b + cc;
        // The new chain[0] was computed first into t and is stored only now, because the chain[3]
        // line above still needed the old chain[0].
        chain[0] = t;
    }
}

}  // namespace

// This version runs on any processor, so its table entry below uses AlwaysRuns. It takes its round
// functions from ripemd::PlainRounds.
void Ripemd128CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    Ripemd128Blocks<ripemd::PlainRounds>(chain, blocks, count);
}

// The target attribute lets the compiler use BMI1 and BMI2 instructions in this function.
// Ripemd128Blocks is forced inline, so the whole round body is compiled with them. A processor
// without these instructions cannot run it, so the table offers it only behind the
// ripemd::RunsBmiRounds check.
__attribute__((target("bmi,bmi2"))) void Ripemd128CompressBmi(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    // The result is the same as the portable version. Only the round functions differ, taken from
    // ripemd::AndnRounds.
    Ripemd128Blocks<ripemd::AndnRounds>(chain, blocks, count);
}

namespace {

// Each entry pairs the name that ImplementationName reports with a compressor and a check of
// whether this processor can run it. THC_mdhash passes this table to FastestCompressor once per
// process and hands the resulting index to ChosenVariant. A new entry here becomes one more
// candidate.
const EngineVariant<Compress32> kRipemd128Variants[] = {
    {"portable", &Ripemd128CompressPortable, &AlwaysRuns},
    {"bmi1-bmi2", &Ripemd128CompressBmi, &ripemd::RunsBmiRounds},
};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole process.
std::span<const EngineVariant<Compress32>> Ripemd128Traits::Variants() { return kRipemd128Variants; }

bool THC_ripemd128::SelfTest()
{
    // Both messages are shorter than 56 bytes (1 and 26), so in FinalWith the pad byte and the
    // 8-byte length fit into the block that already holds the data, and only one compression runs.
    // However the message is fed in, Update never compresses a block this short. The path where a
    // second padding block is needed is not exercised here.
    return RunSelfTest<THC_ripemd128>("a", "86be7afa339d0fc7cfc785e72f578d33", "abcdefghijklmnopqrstuvwxyz",
                                      "fd2aa607f71dc8f510714922b371834e");
}

// InitWith burns any earlier state before loading the four initial words, so calling Init in the
// middle of a message drops that message.
void THC_ripemd128::Init() { InitWith(kRipemd128Initial); }

// FinalWith writes four chaining words little-endian, which is 16 bytes, so digest must have room
// for 16 bytes. The state is then burned, and Update throws until Init is called again.
void THC_ripemd128::Final(void* digest) { FinalWith(digest, 4); }

}  // namespace kelvash
