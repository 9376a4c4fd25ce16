// SHA-384 and SHA-512 (FIPS 180-2): one body, two initial values and
// output lengths.
#pragma once

#include "digest/md_hash.h"

namespace kelvash {

struct Sha512Traits {
    using Word = uint64_t;
    static constexpr size_t kChainWords = 8;
    static constexpr size_t kBlockBytes = 128;
    static constexpr size_t kLengthBytes = 16;
    static constexpr bool kBigEndian = true;
    static constexpr uint8_t kPadByte = 0x80;
    static std::span<const EngineVariant<Compress64>> Variants();
};

// The chaining words a SHA-384 message starts from.
inline constexpr std::array<uint64_t, 8> kSha384Initial = {
    0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
    0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};

// The chaining words a SHA-512 message starts from.
inline constexpr std::array<uint64_t, 8> kSha512Initial = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};

void Sha512CompressPortable(uint64_t* chain, const uint8_t* blocks, size_t count);
#if defined(__x86_64__)
// Message schedule of two blocks at once in AVX2 registers, steps in scalar
// registers with BMI1/BMI2 (ANDN, RORX). Needs avx2, bmi1 and bmi2.
void Sha512CompressAvx2(uint64_t* chain, const uint8_t* blocks, size_t count);
// The same with AVX-512VL rotates in the schedule. Needs avx512f and
// avx512vl as well.
void Sha512CompressAvx512(uint64_t* chain, const uint8_t* blocks, size_t count);
#endif

// Holds state, feeding, compression and wiping; never instantiated itself.
class THC_sha512base : public THC_mdhash<Sha512Traits> {
protected:
    THC_sha512base() = default;
};

class THC_sha384 final : public THC_leaf<THC_sha384, THC_sha512base> {
public:
    static int GetId() { return 29; }
    static std::string GetAlgorithm() { return "SHA384"; }
    static int GetHashSize() { return 384; }
    static bool SelfTest();

    void Init() override;
    void Final(void* digest) override;
};

class THC_sha512 final : public THC_leaf<THC_sha512, THC_sha512base> {
public:
    static int GetId() { return 30; }
    static std::string GetAlgorithm() { return "SHA512"; }
    static int GetHashSize() { return 512; }
    static bool SelfTest();

    void Init() override;
    void Final(void* digest) override;
};

}  // namespace kelvash
