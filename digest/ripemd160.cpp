// RIPEMD-160: two lines of five rounds over each 64-byte block.
#include "digest/ripemd160.h"

#include <bit>

#include "digest/ripemd_steps.h"

namespace kelvash {
namespace {


// a = ((a + f(b,c,d) + x + k) <<< s) + e;  c = c <<< 10.
// The word and constant go in first, so only f waits for b.
#define RMD160_STEP(f, a, b, c, d, e, i, k, s) \
    a = R::f(a + RMD_X(i) + (k), b, c, d);    \
    a = std::rotl(a, s) + (e);                \
    c = std::rotl(c, 10);

// The left line (a..e) and the right line (aa..ee) are independent until the
// final addition; their steps alternate so the processor can run both at once.
template <typename R>
[[gnu::always_inline]] inline void Ripemd160Blocks(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    // Each pass hashes one 64-byte block into chain, and the next pass starts from the words this
    // one left there, so one call with count blocks gives the same result as count calls of one
    // block each. A count of zero returns at once with chain unchanged.
    for (; count > 0; --count, blocks += 64) {
        // Instead of moving values after every step, each step names the five variables in a
        // rotated order (a, e, d, c, b). A round has 16 steps and 16 mod 5 is 1, so each round
        // starts one place further along: round 1 starts with a, round 2 with e, round 3 with d,
        // round 4 with c and round 5 with b. Any edit has to keep this sequence running across the
        // round boundaries.
        uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3], e = chain[4];
        // The right line starts from the same five chaining words as the left. chain itself is not
        // written until both lines finish, so the combination below still reads this block's input
        // words from it.
        uint32_t aa = a, bb = b, cc = c, dd = d, ee = e;

        // round 1
        RMD160_STEP(F1, a, b, c, d, e, 0, 0x00000000, 11)
        RMD160_STEP(F5, aa, bb, cc, dd, ee, 5, 0x50a28be6, 8)
        RMD160_STEP(F1, e, a, b, c, d, 1, 0x00000000, 14)
        RMD160_STEP(F5, ee, aa, bb, cc, dd, 14, 0x50a28be6, 9)
        RMD160_STEP(F1, d, e, a, b, c, 2, 0x00000000, 15)
        RMD160_STEP(F5, dd, ee, aa, bb, cc, 7, 0x50a28be6, 9)
        RMD160_STEP(F1, c, d, e, a, b, 3, 0x00000000, 12)
        RMD160_STEP(F5, cc, dd, ee, aa, bb, 0, 0x50a28be6, 11)
        RMD160_STEP(F1, b, c, d, e, a, 4, 0x00000000, 5)
        RMD160_STEP(F5, bb, cc, dd, ee, aa, 9, 0x50a28be6, 13)
        RMD160_STEP(F1, a, b, c, d, e, 5, 0x00000000, 8)
        RMD160_STEP(F5, aa, bb, cc, dd, ee, 2, 0x50a28be6, 15)
        RMD160_STEP(F1, e, a, b, c, d, 6, 0x00000000, 7)
        RMD160_STEP(F5, ee, aa, bb, cc, dd, 11, 0x50a28be6, 15)
        RMD160_STEP(F1, d, e, a, b, c, 7, 0x00000000, 9)
        RMD160_STEP(F5, dd, ee, aa, bb, cc, 4, 0x50a28be6, 5)
        RMD160_STEP(F1, c, d, e, a, b, 8, 0x00000000, 11)
        RMD160_STEP(F5, cc, dd, ee, aa, bb, 13, 0x50a28be6, 7)
        RMD160_STEP(F1, b, c, d, e, a, 9, 0x00000000, 13)
        RMD160_STEP(F5, bb, cc, dd, ee, aa, 6, 0x50a28be6, 7)
        RMD160_STEP(F1, a, b, c, d, e, 10, 0x00000000, 14)
        RMD160_STEP(F5, aa, bb, cc, dd, ee, 15, 0x50a28be6, 8)
        RMD160_STEP(F1, e, a, b, c, d, 11, 0x00000000, 15)
        RMD160_STEP(F5, ee, aa, bb, cc, dd, 8, 0x50a28be6, 11)
        RMD160_STEP(F1, d, e, a, b, c, 12, 0x00000000, 6)
        RMD160_STEP(F5, dd, ee, aa, bb, cc, 1, 0x50a28be6, 14)
        RMD160_STEP(F1, c, d, e, a, b, 13, 0x00000000, 7)
        RMD160_STEP(F5, cc, dd, ee, aa, bb, 10, 0x50a28be6, 14)
        RMD160_STEP(F1, b, c, d, e, a, 14, 0x00000000, 9)
        RMD160_STEP(F5, bb, cc, dd, ee, aa, 3, 0x50a28be6, 12)
        RMD160_STEP(F1, a, b, c, d, e, 15, 0x00000000, 8)
        RMD160_STEP(F5, aa, bb, cc, dd, ee, 12, 0x50a28be6, 6)
        // round 2
        RMD160_STEP(F2, e, a, b, c, d, 7, 0x5a827999, 7)
        RMD160_STEP(F4, ee, aa, bb, cc, dd, 6, 0x5c4dd124, 9)
        RMD160_STEP(F2, d, e, a, b, c, 4, 0x5a827999, 6)
        RMD160_STEP(F4, dd, ee, aa, bb, cc, 11, 0x5c4dd124, 13)
        RMD160_STEP(F2, c, d, e, a, b, 13, 0x5a827999, 8)
        RMD160_STEP(F4, cc, dd, ee, aa, bb, 3, 0x5c4dd124, 15)
        RMD160_STEP(F2, b, c, d, e, a, 1, 0x5a827999, 13)
        RMD160_STEP(F4, bb, cc, dd, ee, aa, 7, 0x5c4dd124, 7)
        RMD160_STEP(F2, a, b, c, d, e, 10, 0x5a827999, 11)
        RMD160_STEP(F4, aa, bb, cc, dd, ee, 0, 0x5c4dd124, 12)
        RMD160_STEP(F2, e, a, b, c, d, 6, 0x5a827999, 9)
        RMD160_STEP(F4, ee, aa, bb, cc, dd, 13, 0x5c4dd124, 8)
        RMD160_STEP(F2, d, e, a, b, c, 15, 0x5a827999, 7)
        RMD160_STEP(F4, dd, ee, aa, bb, cc, 5, 0x5c4dd124, 9)
        RMD160_STEP(F2, c, d, e, a, b, 3, 0x5a827999, 15)
        RMD160_STEP(F4, cc, dd, ee, aa, bb, 10, 0x5c4dd124, 11)
        RMD160_STEP(F2, b, c, d, e, a, 12, 0x5a827999, 7)
        RMD160_STEP(F4, bb, cc, dd, ee, aa, 14, 0x5c4dd124, 7)
        RMD160_STEP(F2, a, b, c, d, e, 0, 0x5a827999, 12)
        RMD160_STEP(F4, aa, bb, cc, dd, ee, 15, 0x5c4dd124, 7)
        RMD160_STEP(F2, e, a, b, c, d, 9, 0x5a827999, 15)
        RMD160_STEP(F4, ee, aa, bb, cc, dd, 8, 0x5c4dd124, 12)
        RMD160_STEP(F2, d, e, a, b, c, 5, 0x5a827999, 9)
        RMD160_STEP(F4, dd, ee, aa, bb, cc, 12, 0x5c4dd124, 7)
        RMD160_STEP(F2, c, d, e, a, b, 2, 0x5a827999, 11)
        RMD160_STEP(F4, cc, dd, ee, aa, bb, 4, 0x5c4dd124, 6)
        RMD160_STEP(F2, b, c, d, e, a, 14, 0x5a827999, 7)
        RMD160_STEP(F4, bb, cc, dd, ee, aa, 9, 0x5c4dd124, 15)
        RMD160_STEP(F2, a, b, c, d, e, 11, 0x5a827999, 13)
        RMD160_STEP(F4, aa, bb, cc, dd, ee, 1, 0x5c4dd124, 13)
        RMD160_STEP(F2, e, a, b, c, d, 8, 0x5a827999, 12)
        RMD160_STEP(F4, ee, aa, bb, cc, dd, 2, 0x5c4dd124, 11)
        // round 3
        RMD160_STEP(F3, d, e, a, b, c, 3, 0x6ed9eba1, 11)
        RMD160_STEP(F3, dd, ee, aa, bb, cc, 15, 0x6d703ef3, 9)
        RMD160_STEP(F3, c, d, e, a, b, 10, 0x6ed9eba1, 13)
        RMD160_STEP(F3, cc, dd, ee, aa, bb, 5, 0x6d703ef3, 7)
        RMD160_STEP(F3, b, c, d, e, a, 14, 0x6ed9eba1, 6)
        RMD160_STEP(F3, bb, cc, dd, ee, aa, 1, 0x6d703ef3, 15)
        RMD160_STEP(F3, a, b, c, d, e, 4, 0x6ed9eba1, 7)
        RMD160_STEP(F3, aa, bb, cc, dd, ee, 3, 0x6d703ef3, 11)
        RMD160_STEP(F3, e, a, b, c, d, 9, 0x6ed9eba1, 14)
        RMD160_STEP(F3, ee, aa, bb, cc, dd, 7, 0x6d703ef3, 8)
        RMD160_STEP(F3, d, e, a, b, c, 15, 0x6ed9eba1, 9)
        RMD160_STEP(F3, dd, ee, aa, bb, cc, 14, 0x6d703ef3, 6)
        RMD160_STEP(F3, c, d, e, a, b, 8, 0x6ed9eba1, 13)
        RMD160_STEP(F3, cc, dd, ee, aa, bb, 6, 0x6d703ef3, 6)
        RMD160_STEP(F3, b, c, d, e, a, 1, 0x6ed9eba1, 15)
        RMD160_STEP(F3, bb, cc, dd, ee, aa, 9, 0x6d703ef3, 14)
        RMD160_STEP(F3, a, b, c, d, e, 2, 0x6ed9eba1, 14)
        RMD160_STEP(F3, aa, bb, cc, dd, ee, 11, 0x6d703ef3, 12)
        RMD160_STEP(F3, e, a, b, c, d, 7, 0x6ed9eba1, 8)
        RMD160_STEP(F3, ee, aa, bb, cc, dd, 8, 0x6d703ef3, 13)
        RMD160_STEP(F3, d, e, a, b, c, 0, 0x6ed9eba1, 13)
        RMD160_STEP(F3, dd, ee, aa, bb, cc, 12, 0x6d703ef3, 5)
        RMD160_STEP(F3, c, d, e, a, b, 6, 0x6ed9eba1, 6)
        RMD160_STEP(F3, cc, dd, ee, aa, bb, 2, 0x6d703ef3, 14)
        RMD160_STEP(F3, b, c, d, e, a, 13, 0x6ed9eba1, 5)
        RMD160_STEP(F3, bb, cc, dd, ee, aa, 10, 0x6d703ef3, 13)
        RMD160_STEP(F3, a, b, c, d, e, 11, 0x6ed9eba1, 12)
        RMD160_STEP(F3, aa, bb, cc, dd, ee, 0, 0x6d703ef3, 13)
        RMD160_STEP(F3, e, a, b, c, d, 5, 0x6ed9eba1, 7)
        RMD160_STEP(F3, ee, aa, bb, cc, dd, 4, 0x6d703ef3, 7)
        RMD160_STEP(F3, d, e, a, b, c, 12, 0x6ed9eba1, 5)
        RMD160_STEP(F3, dd, ee, aa, bb, cc, 13, 0x6d703ef3, 5)
        // round 4
        RMD160_STEP(F4, c, d, e, a, b, 1, 0x8f1bbcdc, 11)
        RMD160_STEP(F2, cc, dd, ee, aa, bb, 8, 0x7a6d76e9, 15)
        RMD160_STEP(F4, b, c, d, e, a, 9, 0x8f1bbcdc, 12)
        RMD160_STEP(F2, bb, cc, dd, ee, aa, 6, 0x7a6d76e9, 5)
        RMD160_STEP(F4, a, b, c, d, e, 11, 0x8f1bbcdc, 14)
        RMD160_STEP(F2, aa, bb, cc, dd, ee, 4, 0x7a6d76e9, 8)
        RMD160_STEP(F4, e, a, b, c, d, 10, 0x8f1bbcdc, 15)
        RMD160_STEP(F2, ee, aa, bb, cc, dd, 1, 0x7a6d76e9, 11)
        RMD160_STEP(F4, d, e, a, b, c, 0, 0x8f1bbcdc, 14)
        RMD160_STEP(F2, dd, ee, aa, bb, cc, 3, 0x7a6d76e9, 14)
        RMD160_STEP(F4, c, d, e, a, b, 8, 0x8f1bbcdc, 15)
        RMD160_STEP(F2, cc, dd, ee, aa, bb, 11, 0x7a6d76e9, 14)
        RMD160_STEP(F4, b, c, d, e, a, 12, 0x8f1bbcdc, 9)
        RMD160_STEP(F2, bb, cc, dd, ee, aa, 15, 0x7a6d76e9, 6)
        RMD160_STEP(F4, a, b, c, d, e, 4, 0x8f1bbcdc, 8)
        RMD160_STEP(F2, aa, bb, cc, dd, ee, 0, 0x7a6d76e9, 14)
        RMD160_STEP(F4, e, a, b, c, d, 13, 0x8f1bbcdc, 9)
        RMD160_STEP(F2, ee, aa, bb, cc, dd, 5, 0x7a6d76e9, 6)
        RMD160_STEP(F4, d, e, a, b, c, 3, 0x8f1bbcdc, 14)
        RMD160_STEP(F2, dd, ee, aa, bb, cc, 12, 0x7a6d76e9, 9)
        RMD160_STEP(F4, c, d, e, a, b, 7, 0x8f1bbcdc, 5)
        RMD160_STEP(F2, cc, dd, ee, aa, bb, 2, 0x7a6d76e9, 12)
        RMD160_STEP(F4, b, c, d, e, a, 15, 0x8f1bbcdc, 6)
        RMD160_STEP(F2, bb, cc, dd, ee, aa, 13, 0x7a6d76e9, 9)
        RMD160_STEP(F4, a, b, c, d, e, 14, 0x8f1bbcdc, 8)
        RMD160_STEP(F2, aa, bb, cc, dd, ee, 9, 0x7a6d76e9, 12)
        RMD160_STEP(F4, e, a, b, c, d, 5, 0x8f1bbcdc, 6)
        RMD160_STEP(F2, ee, aa, bb, cc, dd, 7, 0x7a6d76e9, 5)
        RMD160_STEP(F4, d, e, a, b, c, 6, 0x8f1bbcdc, 5)
        RMD160_STEP(F2, dd, ee, aa, bb, cc, 10, 0x7a6d76e9, 15)
        RMD160_STEP(F4, c, d, e, a, b, 2, 0x8f1bbcdc, 12)
        RMD160_STEP(F2, cc, dd, ee, aa, bb, 14, 0x7a6d76e9, 8)
        // round 5
        RMD160_STEP(F5, b, c, d, e, a, 4, 0xa953fd4e, 9)
        RMD160_STEP(F1, bb, cc, dd, ee, aa, 12, 0x00000000, 8)
        RMD160_STEP(F5, a, b, c, d, e, 0, 0xa953fd4e, 15)
        RMD160_STEP(F1, aa, bb, cc, dd, ee, 15, 0x00000000, 5)
        RMD160_STEP(F5, e, a, b, c, d, 5, 0xa953fd4e, 5)
        RMD160_STEP(F1, ee, aa, bb, cc, dd, 10, 0x00000000, 12)
        RMD160_STEP(F5, d, e, a, b, c, 9, 0xa953fd4e, 11)
        RMD160_STEP(F1, dd, ee, aa, bb, cc, 4, 0x00000000, 9)
        RMD160_STEP(F5, c, d, e, a, b, 7, 0xa953fd4e, 6)
        RMD160_STEP(F1, cc, dd, ee, aa, bb, 1, 0x00000000, 12)
        RMD160_STEP(F5, b, c, d, e, a, 12, 0xa953fd4e, 8)
        RMD160_STEP(F1, bb, cc, dd, ee, aa, 5, 0x00000000, 5)
        RMD160_STEP(F5, a, b, c, d, e, 2, 0xa953fd4e, 13)
        RMD160_STEP(F1, aa, bb, cc, dd, ee, 8, 0x00000000, 14)
        RMD160_STEP(F5, e, a, b, c, d, 10, 0xa953fd4e, 12)
        RMD160_STEP(F1, ee, aa, bb, cc, dd, 7, 0x00000000, 6)
        RMD160_STEP(F5, d, e, a, b, c, 14, 0xa953fd4e, 5)
        RMD160_STEP(F1, dd, ee, aa, bb, cc, 6, 0x00000000, 8)
        RMD160_STEP(F5, c, d, e, a, b, 1, 0xa953fd4e, 12)
        RMD160_STEP(F1, cc, dd, ee, aa, bb, 2, 0x00000000, 13)
        RMD160_STEP(F5, b, c, d, e, a, 3, 0xa953fd4e, 13)
        RMD160_STEP(F1, bb, cc, dd, ee, aa, 13, 0x00000000, 6)
        RMD160_STEP(F5, a, b, c, d, e, 8, 0xa953fd4e, 14)
        RMD160_STEP(F1, aa, bb, cc, dd, ee, 14, 0x00000000, 5)
        RMD160_STEP(F5, e, a, b, c, d, 11, 0xa953fd4e, 11)
        RMD160_STEP(F1, ee, aa, bb, cc, dd, 0, 0x00000000, 15)
        RMD160_STEP(F5, d, e, a, b, c, 6, 0xa953fd4e, 8)
        RMD160_STEP(F1, dd, ee, aa, bb, cc, 3, 0x00000000, 13)
        RMD160_STEP(F5, c, d, e, a, b, 15, 0xa953fd4e, 5)
        RMD160_STEP(F1, cc, dd, ee, aa, bb, 9, 0x00000000, 11)
        RMD160_STEP(F5, b, c, d, e, a, 13, 0xa953fd4e, 6)
        RMD160_STEP(F1, bb, cc, dd, ee, aa, 11, 0x00000000, 11)


        const uint32_t t = chain[1] + c + dd;
        // The order of these lines is fixed: each one reads the chain word that the next line
        // overwrites. New word i is old chain[(i+1) mod 5] plus left word i+2 plus right word i+3,
        // with indices mod 5. For i = 3 that is chain[4] + a + bb, and for i = 4 it is chain[0] +
        // b + cc.
        chain[1] = chain[2] + d + ee;
        chain[2] = chain[3] + e + aa;
        chain[3] = chain[4] + a + bb;
        // This line still reads the old chain[0], which is why the new chain[0] had to wait in t.
        chain[4] = chain[0] + b + cc;
        // The new chain[0], computed first as chain[1] + c + dd, is stored last now that no line
        // needs the old value.
        chain[0] = t;
    }
}

}  // namespace

// This version runs on any processor, so its table entry below uses AlwaysRuns. It takes its round
// functions from ripemd::PlainRounds.
void Ripemd160CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    Ripemd160Blocks<ripemd::PlainRounds>(chain, blocks, count);
}

// The target attribute lets the compiler use BMI1 and BMI2 instructions in this function.
// Ripemd160Blocks is forced inline, so all 160 steps are compiled with them. A processor without
// these instructions cannot run it, so the table offers it only behind the ripemd::RunsBmiRounds
// check.
__attribute__((target("bmi,bmi2"))) void Ripemd160CompressBmi(uint32_t* chain, const uint8_t* blocks, size_t count)
{
    // The result is the same as the portable version. Only the round functions differ, taken from
    // ripemd::AndnRounds.
    Ripemd160Blocks<ripemd::AndnRounds>(chain, blocks, count);
}

namespace {

// Each entry pairs the name that ImplementationName reports with a compressor and a check of
// whether this processor can run it. THC_mdhash passes this table to FastestCompressor once per
// process and hands the resulting index to ChosenVariant. A new entry here becomes one more
// candidate.
const EngineVariant<Compress32> kRipemd160Variants[] = {
    {"portable", &Ripemd160CompressPortable, &AlwaysRuns},
    {"bmi1-bmi2", &Ripemd160CompressBmi, &ripemd::RunsBmiRounds},
};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole process.
std::span<const EngineVariant<Compress32>> Ripemd160Traits::Variants() { return kRipemd160Variants; }

bool THC_ripemd160::SelfTest()
{
    // Both messages are shorter than 56 bytes (1 and 26), so in FinalWith the pad byte and the
    // 8-byte length fit into the block that already holds the data, and one compression finishes
    // the hash. The path where a second padding block is needed is not exercised here.
    return RunSelfTest<THC_ripemd160>("a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe",
                                      "abcdefghijklmnopqrstuvwxyz",
                                      "f71c27109c692c1b56bbdceb5b9d2865b3708dbc");
}

// InitWith burns any earlier state before loading the five initial words, so calling Init in the
// middle of a message drops that message.
void THC_ripemd160::Init() { InitWith(kRipemd160Initial); }

// FinalWith writes all five chaining words little-endian, which is 20 bytes, so digest must have
// room for 20 bytes. The state is then burned, and Update throws until Init is called again.
void THC_ripemd160::Final(void* digest) { FinalWith(digest, 5); }

}  // namespace kelvash
