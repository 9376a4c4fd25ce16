// SHA3-256 and SHA3-512 (FIPS 202): the Keccak sponge with the SHA-3
// domain bits, a rate of 200 - 2 * digest bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "digest/hash_component.h"
#include "digest/hash_leaf.h"
#include "digest/keccak.h"

namespace kelvash {

// OutBytes is the digest length in bytes; only 32 and 64 are instantiated, by the two leaf classes
// below.
template <size_t OutBytes>
class THC_sha3 : public THC_hash {
public:
    // Bytes absorbed per permutation: 200 - 64 = 136 for OutBytes 32 and 200 - 128 = 72 for
    // OutBytes 64, so OutBytes must stay below 100 for a non-zero rate.
    static constexpr size_t kRateBytes = 200 - 2 * OutBytes;

    ~THC_sha3() override;

    void Init() override;
    void Update(const void* buffer, uint32_t count) override;
    void Final(void* digest) override;
    void Burn() override;

    // Both widths report the same Keccak engine, since neither this nor Variants depends on
    // OutBytes.
    static std::string_view ImplementationName() { return ActiveKeccak().name; }
    static std::span<const EngineVariant<KeccakAbsorb>> Variants() { return KeccakVariants(); }

private:
    std::array<uint64_t, kKeccakWords> State{};
    std::array<uint8_t, kRateBytes> Block{};
    uint32_t BlockFill = 0;
};

// Tells every includer not to instantiate the two widths itself, so one source file must provide
// them by explicit instantiation.
extern template class THC_sha3<32>;
extern template class THC_sha3<64>;

class THC_sha3_256 final : public THC_leaf<THC_sha3_256, THC_sha3<32>> {
public:
    static int GetId() { return 31; }
    static std::string GetAlgorithm() { return "SHA3-256"; }
    static int GetHashSize() { return 256; }
    static bool SelfTest();
};

class THC_sha3_512 final : public THC_leaf<THC_sha3_512, THC_sha3<64>> {
public:
    static int GetId() { return 32; }
    static std::string GetAlgorithm() { return "SHA3-512"; }
    static int GetHashSize() { return 512; }
    static bool SelfTest();
};

}  // namespace kelvash
