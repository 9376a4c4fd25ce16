// Keccak-f[1600], the permutation under SHA3-256 and SHA3-512: absorbing
// whole blocks of the rate into the 25-word state, each followed by the
// permutation. The variants differ only in the instructions the rounds use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "digest/engine_variants.h"

namespace kelvash {

inline constexpr size_t kKeccakWords = 25;

// XORs each of count blocks of rateWords little-endian words into the
// state and permutes after each.
using KeccakAbsorb = void (*)(uint64_t* state, const uint8_t* blocks, size_t count, size_t rateWords);

void KeccakAbsorbPortable(uint64_t* state, const uint8_t* blocks, size_t count, size_t rateWords);
#if defined(__x86_64__)
// The same rounds with ANDN and RORX. Needs bmi1 and bmi2.
void KeccakAbsorbBmi(uint64_t* state, const uint8_t* blocks, size_t count, size_t rateWords);
// The state as five planes in 512-bit registers (keccak_avx512.cpp). Needs avx512f.
void KeccakAbsorbAvx512(uint64_t* state, const uint8_t* blocks, size_t count, size_t rateWords);
#endif

std::span<const EngineVariant<KeccakAbsorb>> KeccakVariants();
// The variant in use (measured on first use, once per process).
const EngineVariant<KeccakAbsorb>& ActiveKeccak();

}  // namespace kelvash
