// Checks for an engine's accelerated compressors: each must leave the same
// chaining words as the engine's portable one, and a class must give the
// same digest on its best path as on the portable path.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "digest/cpu_features.h"
#include "digest/engine_variants.h"
#include "digest_test_support.h"

namespace kelvash::testing {

// Compresses blocks at data + offset with the first (portable) and the
// indexed variant, both from the same random chaining words.
template <typename Traits>
::testing::AssertionResult SameChain(size_t index, const std::vector<uint8_t>& data, size_t offset, size_t blocks,
                                     uint32_t seed)
{
    using Word = typename Traits::Word;
    const auto variants = Traits::Variants();
    std::mt19937_64 rng(seed);
    std::vector<Word> reference(Traits::kChainWords);
    for (Word& w : reference) w = static_cast<Word>(rng());
    std::vector<Word> tested = reference;
    variants.front().fn(reference.data(), data.data() + offset, blocks);
    variants[index].fn(tested.data(), data.data() + offset, blocks);
    if (tested == reference) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << variants[index].name << ": " << blocks << " blocks at offset " << offset;
}

// Every block count up to 17 (pairs and a lone last block) at every offset
// 0..15, then two large inputs in one call.
template <typename Traits>
void ExpectVariantMatchesPortable(size_t index)
{
    const size_t block = Traits::kBlockBytes;
    const std::vector<uint8_t> small = RandomBytes(17 * block + 16, 11);
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t blocks = 0; blocks <= 17; ++blocks)
            ASSERT_TRUE(SameChain<Traits>(index, small, offset, blocks, static_cast<uint32_t>(100 * offset + blocks)));
    const std::vector<uint8_t> large = RandomBytes((1 << 20) + 16, 12);
    EXPECT_TRUE(SameChain<Traits>(index, large, 0, (1 << 20) / block, 1));
    EXPECT_TRUE(SameChain<Traits>(index, large, 5, (1 << 20) / block - 1, 2));
}

// Through the class, so partial blocks and padding take the chosen path
// too: every length 0..1024 at every offset 0..15.
template <typename Hash, typename Traits>
void ExpectBestPathEqualsPortable()
{
    if (Hash::ImplementationName() == Traits::Variants().front().name)
        GTEST_SKIP() << "no accelerated variant runs on this CPU";
    const std::vector<uint8_t> data = RandomBytes(1024 + 16, 13);
    Hash hash;
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t length = 0; length <= 1024; ++length) {
            const std::span<const uint8_t> message(data.data() + offset, length);
            cpu::ForcePortable(true);
            const std::string portable = DigestOf(hash, message);
            cpu::ForcePortable(false);
            ASSERT_EQ(DigestOf(hash, message), portable) << length << " bytes at offset " << offset;
        }
    }
}

// Parameter: the index of an accelerated variant of Traits; skipped when
// this processor cannot run it.
template <typename Traits>
class VariantTest : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        const auto& v = Traits::Variants()[GetParam()];
        if (!v.runs(cpu::Detected())) GTEST_SKIP() << v.name << " needs features this CPU lacks";
    }
};

template <typename Traits>
std::string VariantParamName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name(Traits::Variants()[info.param].name);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace kelvash::testing
