// SHA-1 (FIPS 180-2).
#pragma once

#include "digest/md_hash.h"

namespace kelvash {

// These are the parameters THC_mdhash reads: five 32-bit chaining words, 64-byte blocks, an 8-byte
// length field, big-endian words, and 0x80 as the first pad byte.
struct Sha1Traits {
    using Word = uint32_t;
    static constexpr size_t kChainWords = 5;
    static constexpr size_t kBlockBytes = 64;
    static constexpr size_t kLengthBytes = 8;
    static constexpr bool kBigEndian = true;
    static constexpr uint8_t kPadByte = 0x80;
    static std::span<const EngineVariant<Compress32>> Variants();
};

// The chaining words a message starts from.
inline constexpr std::array<uint32_t, 5> kSha1Initial = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                                  0xC3D2E1F0};

// chain must hold five words and blocks must hold count × 64 bytes; the chain is updated in place.
void Sha1CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count);
// SHA-NI; only on processors with sha, sse4.1 and ssse3 (sha1_shani.cpp).
void Sha1CompressShaNi(uint32_t* chain, const uint8_t* blocks, size_t count);

class THC_sha1 final : public THC_leaf<THC_sha1, THC_mdhash<Sha1Traits>> {
public:
    static int GetId() { return 2; }
    static std::string GetAlgorithm() { return "SHA1"; }
    // The size in bits, from five 32-bit chaining words.
    static int GetHashSize() { return 160; }
    static bool SelfTest();

    void Init() override;
    void Final(void* digest) override;
};

}  // namespace kelvash
