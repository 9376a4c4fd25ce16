// RIPEMD-160 (1996).
#pragma once

#include "digest/md_hash.h"

namespace kelvash {

struct Ripemd160Traits {
    using Word = uint32_t;
    static constexpr size_t kChainWords = 5;
    static constexpr size_t kBlockBytes = 64;
    static constexpr size_t kLengthBytes = 8;
    static constexpr bool kBigEndian = false;
    static constexpr uint8_t kPadByte = 0x80;
    static std::span<const EngineVariant<Compress32>> Variants();
};

// The chaining words a message starts from.
inline constexpr std::array<uint32_t, 5> kRipemd160Initial = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                                       0xC3D2E1F0};

void Ripemd160CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count);
// The same for processors with BMI1 and BMI2 (ANDN, RORX); call it only there.
void Ripemd160CompressBmi(uint32_t* chain, const uint8_t* blocks, size_t count);

class THC_ripemd160 final : public THC_leaf<THC_ripemd160, THC_mdhash<Ripemd160Traits>> {
public:
    static int GetId() { return 10; }
    static std::string GetAlgorithm() { return "RipeMD-160"; }
    static int GetHashSize() { return 160; }
    static bool SelfTest();

    void Init() override;
    void Final(void* digest) override;
};

}  // namespace kelvash
