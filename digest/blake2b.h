// BLAKE2b-512 (RFC 7693), unkeyed: a 128-byte block compressed with a
// byte counter and a last-block flag, so the last block, even a whole one,
// waits for Final.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "digest/engine_variants.h"
#include "digest/hash_component.h"
#include "digest/hash_leaf.h"

namespace kelvash {

namespace blake2b {
inline constexpr size_t kBlockBytes = 128;
// The chaining words h[0..7], then the byte counter t (low, high), then the
// last-block flag f0 that the compressor takes from its caller.
inline constexpr size_t kChainWords = 11;
inline constexpr size_t kCounterLo = 8, kCounterHi = 9, kLastFlag = 10;
}  // namespace blake2b

// Compresses count blocks into chain, each adding blockBytes to the
// counter first (128, or the last block's own length).
using Blake2bCompress = void (*)(uint64_t* chain, const uint8_t* blocks, size_t count, uint32_t blockBytes);

void Blake2bCompressPortable(uint64_t* chain, const uint8_t* blocks, size_t count, uint32_t blockBytes);
#if defined(__x86_64__)
// A row of four words in a 256-bit register, the four G of a column or a
// diagonal step at once. Needs avx2.
void Blake2bCompressAvx2(uint64_t* chain, const uint8_t* blocks, size_t count, uint32_t blockBytes);
// The same with AVX-512VL's rotates. Needs avx512f and avx512vl.
void Blake2bCompressAvx512(uint64_t* chain, const uint8_t* blocks, size_t count, uint32_t blockBytes);
#endif

class THC_blake2b final : public THC_leaf<THC_blake2b, THC_hash> {
public:
    ~THC_blake2b() override;

    static int GetId() { return 33; }
    static std::string GetAlgorithm() { return "BLAKE2b-512"; }
    static int GetHashSize() { return 512; }
    static bool SelfTest();

    void Init() override;
    void Update(const void* buffer, uint32_t count) override;
    void Final(void* digest) override;
    void Burn() override;

    static std::string_view ImplementationName();
    static std::span<const EngineVariant<Blake2bCompress>> Variants();

private:
    std::array<uint64_t, blake2b::kChainWords> Chain{};
    std::array<uint8_t, blake2b::kBlockBytes> Block{};
    uint32_t BlockFill = 0;
};

}  // namespace kelvash
