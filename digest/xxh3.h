// XXH3 128-bit with seed 0 and the default secret. Inputs up to 240 bytes
// take short mixes of their own; longer ones run eight 64-bit accumulators
// over 64-byte stripes, scrambled after every 16 stripes, and merged at the
// end. The digest is the canonical big-endian form: high half, then low.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "digest/engine_variants.h"
#include "digest/md_hash.h"

namespace kelvash {

namespace xxh3 {

inline constexpr size_t kStripeBytes = 64;
inline constexpr size_t kSecretBytes = 192;
inline constexpr size_t kStripesPerBlock = (kSecretBytes - kStripeBytes) / 8;  // 16
inline constexpr size_t kShortMax = 240;

extern const uint8_t kSecret[kSecretBytes];
// The scramble's secret: the last stripe's worth of kSecret.
inline constexpr size_t kScrambleSecret = kSecretBytes - kStripeBytes;
// The scramble's multiplier (the first 32-bit prime).
inline constexpr uint32_t kScramblePrime = 0x9E3779B1u;

// Accumulates `stripes` stripes at input into acc; stripe says where in
// its block of 16 the next one falls, and the accumulators are scrambled
// after the 16th of every block.
using StripesFn = void (*)(uint64_t acc[8], const uint8_t* input, size_t stripes, uint32_t* stripe);

// One stripe into the accumulators, with the secret from the given byte.
void AccumulatePortable(uint64_t acc[8], const uint8_t* input, const uint8_t* secret);

void StripesPortable(uint64_t acc[8], const uint8_t* input, size_t stripes, uint32_t* stripe);
#if defined(__x86_64__)
void StripesAvx2(uint64_t acc[8], const uint8_t* input, size_t stripes, uint32_t* stripe);
void StripesAvx512(uint64_t acc[8], const uint8_t* input, size_t stripes, uint32_t* stripe);
#endif

std::span<const EngineVariant<StripesFn>> Variants();

// A 128-bit hash or product, as its two halves.
struct Hash128 {
    uint64_t low;
    uint64_t high;
};

}  // namespace xxh3

class THC_xxh3_128 final : public THC_leaf<THC_xxh3_128, THC_hash> {
public:
    static int GetId() { return 41; }
    static std::string GetAlgorithm() { return "XXH3-128"; }
    static int GetHashSize() { return 128; }
    static bool SelfTest();
    // The stripe accumulator this processor runs now ("portable", "avx2", "avx512").
    static std::string_view ImplementationName();

    ~THC_xxh3_128() override;
    void Init() override;
    void Update(const void* buffer, uint32_t count) override;
    void Final(void* digest) override;
    void Burn() override;

private:
    static constexpr size_t kBufferBytes = 256;

    void Consume(const uint8_t* p, size_t stripes);

    std::array<uint64_t, 8> Acc{};
    uint64_t Total = 0;
    uint32_t Stripe = 0;
    // Bytes not yet accumulated: all of a message of up to 240 bytes, and
    // always the last 1 to 256 bytes of a longer one.
    std::array<uint8_t, kBufferBytes> Buffer{};
    uint32_t BufferFill = 0;
    // The last 64 bytes accumulated, for the final stripe when fewer than
    // 64 are still in Buffer.
    std::array<uint8_t, xxh3::kStripeBytes> Tail{};
};

}  // namespace kelvash
