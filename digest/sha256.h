// SHA-256 (FIPS 180-2).
#pragma once

#include "digest/md_hash.h"

namespace kelvash {

// These are the parameters THC_mdhash reads: eight 32-bit chaining words, 64-byte blocks, an
// 8-byte length, big-endian words, and 0x80 as the first pad byte. Only the chain size differs
// from Sha1Traits.
struct Sha256Traits {
    using Word = uint32_t;
    static constexpr size_t kChainWords = 8;
    static constexpr size_t kBlockBytes = 64;
    static constexpr size_t kLengthBytes = 8;
    static constexpr bool kBigEndian = true;
    static constexpr uint8_t kPadByte = 0x80;
    static std::span<const EngineVariant<Compress32>> Variants();
};

// The chaining words a message starts from.
inline constexpr std::array<uint32_t, 8> kSha256Initial = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                                    0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// chain must hold eight words and blocks must hold count × 64 bytes; the chain is updated in
// place.
void Sha256CompressPortable(uint32_t* chain, const uint8_t* blocks, size_t count);
// SHA-NI; only on processors with sha, sse4.1 and ssse3 (sha256_shani.cpp).
void Sha256CompressShaNi(uint32_t* chain, const uint8_t* blocks, size_t count);

class THC_sha256 final : public THC_leaf<THC_sha256, THC_mdhash<Sha256Traits>> {
public:
    static int GetId() { return 28; }
    static std::string GetAlgorithm() { return "SHA256"; }
    // The size in bits, from eight 32-bit chaining words.
    static int GetHashSize() { return 256; }
    static bool SelfTest();

    void Init() override;
    void Final(void* digest) override;
};

}  // namespace kelvash
