// RIPEMD-128 (as published with RIPEMD-160, 1996).
#pragma once

#include "digest/md_hash.h"

namespace kelvash {

struct Ripemd128Traits {
    using Word = uint32_t;
    static constexpr size_t kChainWords = 4;
    static constexpr size_t kBlockBytes = 64;
    static constexpr size_t kLengthBytes = 8;
    static constexpr bool kBigEndian = false;
    static constexpr uint8_t kPadByte = 0x80;
    static std::span<const EngineVariant<Compress32>> Variants();
};

// The chaining words a message starts from.
inline constexpr std::array<uint32_t, 4> kRipemd128Initial = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

void Ripemd128CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count);
// The same for processors with BMI1 and BMI2 (ANDN, RORX); call it only there.
void Ripemd128CompressBmi(uint32_t* chain, const uint8_t* blocks, size_t count);

class THC_ripemd128 final : public THC_leaf<THC_ripemd128, THC_mdhash<Ripemd128Traits>> {
public:
    static int GetId() { return 27; }
    static std::string GetAlgorithm() { return "RipeMD-128"; }
    static int GetHashSize() { return 128; }
    static bool SelfTest();

    void Init() override;
    void Final(void* digest) override;
};

}  // namespace kelvash
