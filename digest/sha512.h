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
