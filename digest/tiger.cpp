/*
 * Supplies the two Tiger compressors, which differ only in how a step pulls bytes 2, 4 and 6 out
 * of a word to use as table indices, plus THC_tiger's Init, Final and SelfTest. Both compressors
 * run tiger::CompressBlocks over kTigerSboxes. The variant table pairs each compressor with the
 * CPU feature it needs and is exposed through TigerTraits::Variants.
 */
#include "digest/tiger.h"

#include "digest/tiger_steps.h"

namespace kelvash {
namespace {

constexpr std::array<uint64_t, 3> kTigerInitial = {tiger::kInitialA, tiger::kInitialB, tiger::kInitialC};

#if defined(__x86_64__)
// BMI1 BEXTR takes a byte from the middle of a word in one instruction
// instead of a shift and a zero extension: a cycle less per step.
struct ExtractedByte {
    // The control operand holds the start bit in its low byte and the length in the next byte. For
    // n = 2 it is 0x810, meaning eight bits from bit 16, the same byte ShiftedByte returns. bextr
    // writes the flags, hence the cc clobber.
    static uint64_t At(uint64_t w, unsigned n)
    {
        uint64_t byte;
        __asm__("bextr %2, %1, %0" : "=r"(byte) : "r"(w), "r"(uint64_t{0x800u | (8 * n)}) : "cc");
        return byte;
    }
};
#endif

const EngineVariant<Compress64> kTigerVariants[] = {
    {"portable", &TigerCompressPortable, &AlwaysRuns},
#if defined(__x86_64__)
    {"bmi1", &TigerCompressBmi1, [](const cpu::Features& f) { return f.bmi1; }},
#endif
};

}  // namespace

void TigerCompressPortable(uint64_t* chain, const uint8_t* blocks, size_t count)
{
    tiger::CompressBlocks<tiger::ShiftedByte>(chain, blocks, count, kTigerSboxes);
}

#if defined(__x86_64__)
void TigerCompressBmi1(uint64_t* chain, const uint8_t* blocks, size_t count)
{
    tiger::CompressBlocks<ExtractedByte>(chain, blocks, count, kTigerSboxes);
}
#endif

std::span<const EngineVariant<Compress64>> TigerTraits::Variants() { return kTigerVariants; }

bool THC_tiger::SelfTest()
{
    return RunSelfTest<THC_tiger>("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-",
                                  "F71C8583902AFB879EDFE610F82C0D4786A3A534504486B5",
                                  "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham",
                                  "8A866829040A410C729AD23F5ADA711603B3CDD357E4C15E");
}

void THC_tiger::Init() { InitWith(kTigerInitial); }

// Three 64-bit words are 24 bytes, which is 192 bits.
void THC_tiger::Final(void* digest) { FinalWith(digest, 3); }

}  // namespace kelvash
