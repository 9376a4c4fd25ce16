#include "digest/tiger.h"

#include "digest/tiger_steps.h"

namespace kelvash {
namespace {

constexpr std::array<uint64_t, 3> kTigerInitial = {tiger::kInitialA, tiger::kInitialB, tiger::kInitialC};

const EngineVariant<Compress64> kTigerVariants[] = {
    {"portable", &TigerCompressPortable, &AlwaysRuns},
};

}  // namespace

void TigerCompressPortable(uint64_t* chain, const uint8_t* blocks, size_t count)
{
    uint64_t a = chain[0], b = chain[1], c = chain[2];
    for (; count > 0; --count, blocks += 64) tiger::CompressBlock(a, b, c, blocks, kTigerSboxes);
    chain[0] = a;
    chain[1] = b;
    chain[2] = c;
}

std::span<const EngineVariant<Compress64>> TigerTraits::Variants() { return kTigerVariants; }

bool THC_tiger::SelfTest()
{
    return RunSelfTest<THC_tiger>("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-",
                                  "F71C8583902AFB879EDFE610F82C0D4786A3A534504486B5",
                                  "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham",
                                  "8A866829040A410C729AD23F5ADA711603B3CDD357E4C15E");
}

void THC_tiger::Init() { InitWith(kTigerInitial); }

void THC_tiger::Final(void* digest) { FinalWith(digest, 3); }

}  // namespace kelvash
