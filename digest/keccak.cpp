/*
 * Builds the portable and BMI absorb functions from the same inline rounds and lists them with the
 * AVX-512 one. On first use it times each variant this processor can run on a shared sample, and
 * ActiveKeccak returns the fastest.
 */
#include "digest/keccak.h"

#include "digest/keccak_rounds.h"

namespace kelvash {

void KeccakAbsorbPortable(uint64_t* state, const uint8_t* blocks, size_t count, size_t rateWords)
{
    keccak::Absorb(state, blocks, count, rateWords);
}

#if defined(__x86_64__)
// The source is identical to the portable one; only the target attribute lets the compiler use BMI
// instructions in the inlined rounds.
__attribute__((target("bmi,bmi2"))) void KeccakAbsorbBmi(uint64_t* state, const uint8_t* blocks, size_t count,
                                                         size_t rateWords)
{
    keccak::Absorb(state, blocks, count, rateWords);
}
#endif

namespace {

const EngineVariant<KeccakAbsorb> kKeccakVariants[] = {
    {"portable", &KeccakAbsorbPortable, &AlwaysRuns},
#if defined(__x86_64__)
    {"bmi2", &KeccakAbsorbBmi, [](const cpu::Features& f) { return f.bmi1 && f.bmi2; }},
    {"avx512", &KeccakAbsorbAvx512, [](const cpu::Features& f) { return f.avx512f; }},
#endif
};

size_t FastestKeccak()
{
    uint64_t state[kKeccakWords] = {};
    constexpr size_t kRateWords = 17;  // SHA3-256's, the one with most data per permutation
    const uint8_t* sample = MeasureSample();
    const std::span<const EngineVariant<KeccakAbsorb>> variants = kKeccakVariants;
    // Each timing absorbs kMeasureBytes / 136 whole blocks of the sample into a scratch state, 136
    // bytes being 17 words of 8 bytes.
    return FastestVariantIndex(
        variants.size(), [&](size_t i) { return variants[i].runs(cpu::Detected()); },
        [&](size_t i) { variants[i].fn(state, sample, kMeasureBytes / (kRateWords * 8), kRateWords); });
}

}  // namespace

std::span<const EngineVariant<KeccakAbsorb>> KeccakVariants() { return kKeccakVariants; }

const EngineVariant<KeccakAbsorb>& ActiveKeccak()
{
    // A function-local static, so measuring runs once, thread-safely, on the first call.
    static const size_t fastest = FastestKeccak();
    return ChosenVariant(KeccakVariants(), fastest);
}

}  // namespace kelvash
