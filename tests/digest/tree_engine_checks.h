// Shared by the BLAKE3 and XXH3-128 tests: digests of a message fed whole,
// in pieces or cut in two at every point, on the portable path and the
// chosen one, and the engines' use before Init.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest/cpu_features.h"
#include "digest_test_support.h"

namespace kelvash::testing {

// Lowercase, as b3sum and xxhsum print them.
inline std::string Lower(std::string hex)
{
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

template <typename Hash>
std::string HexOf(std::span<const uint8_t> data, const std::vector<size_t>& pieces = {})
{
    Hash h;
    return Lower(DigestOf(h, data, pieces));
}

// The message cut at each point in cuts (one Update for each side).
template <typename Hash>
void ExpectEveryCutEqualsWhole(std::span<const uint8_t> data, const std::vector<size_t>& cuts)
{
    const std::string whole = HexOf<Hash>(data);
    for (size_t cut : cuts) {
        if (cut > data.size()) continue;
        ASSERT_EQ(HexOf<Hash>(data, {cut, data.size() - cut}), whole) << data.size() << " bytes cut at " << cut;
    }
}

// Every length up to maxLength at an odd offset, on the chosen path
// against the portable one, in one piece and in random pieces.
template <typename Hash>
void ExpectChosenEqualsPortable(size_t maxLength, size_t step)
{
    const std::vector<uint8_t> data = RandomBytes(maxLength + 3, 21);
    for (size_t length = 0; length <= maxLength; length += step) {
        const std::span<const uint8_t> message(data.data() + 3, length);
        cpu::ForcePortable(true);
        const std::string portable = HexOf<Hash>(message);
        cpu::ForcePortable(false);
        ASSERT_EQ(HexOf<Hash>(message), portable) << length << " bytes, " << Hash::ImplementationName();
        ASSERT_EQ(HexOf<Hash>(message, RandomPieces(length, static_cast<uint32_t>(length))), portable)
            << length << " bytes in pieces";
    }
}

// Update and Final before Init, and after Final or Burn, raise; Final
// writes nothing then.
template <typename Hash>
void ExpectNotInitializedRaises()
{
    Hash h;
    const uint8_t data[3] = {1, 2, 3};
    uint8_t out[32];
    std::fill(std::begin(out), std::end(out), uint8_t{0xA5});
    auto raises = [](const std::function<void()>& misuse) {
        try {
            misuse();
        } catch (const EHC_hash& e) {
            return std::string(e.what()) == "Hash not initialized";
        }
        return false;
    };
    EXPECT_TRUE(raises([&] { h.Update(data, 3); }));
    EXPECT_TRUE(raises([&] { h.Final(out); }));
    for (uint8_t b : out) ASSERT_EQ(b, 0xA5) << "Final before Init wrote the caller's buffer";
    h.Init();
    h.Update(data, 3);
    h.Final(out);
    EXPECT_FALSE(h.IsInitialized());
    EXPECT_TRUE(raises([&] { h.Update(data, 3); }));
    h.Init();
    h.Burn();
    EXPECT_TRUE(raises([&] { h.Final(out); }));
}

}  // namespace kelvash::testing
