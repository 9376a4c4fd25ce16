// Tiger, first published form (1996): 192 bits, three passes, pad byte 0x01,
// little-endian words, length and digest.
#pragma once

#include "digest/md_hash.h"

namespace kelvash {

struct TigerTraits {
    using Word = uint64_t;
    static constexpr size_t kChainWords = 3;
    static constexpr size_t kBlockBytes = 64;
    static constexpr size_t kLengthBytes = 8;
    static constexpr bool kBigEndian = false;
    static constexpr uint8_t kPadByte = 0x01;
    static std::span<const EngineVariant<Compress64>> Variants();
};

void TigerCompressPortable(uint64_t* chain, const uint8_t* blocks, size_t count);
#if defined(__x86_64__)
// The same steps taking table indices with BEXTR. Needs bmi1.
void TigerCompressBmi1(uint64_t* chain, const uint8_t* blocks, size_t count);
#endif

class THC_tiger final : public THC_leaf<THC_tiger, THC_mdhash<TigerTraits>> {
public:
    static int GetId() { return 18; }
    static std::string GetAlgorithm() { return "Tiger"; }
    static int GetHashSize() { return 192; }
    static bool SelfTest();

    void Init() override;
    void Final(void* digest) override;
};

}  // namespace kelvash
