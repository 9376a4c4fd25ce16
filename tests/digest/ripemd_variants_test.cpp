// Every RIPEMD-128 and RIPEMD-160 compressor this processor can run agrees
// with the portable one: any block count at any alignment, and through the
// classes every length up to 1024 bytes at every offset.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "digest/cpu_features.h"
#include "digest/ripemd128.h"
#include "digest/ripemd160.h"
#include "digest_test_support.h"

namespace kelvash::testing {
namespace {

template <typename HashT, typename TraitsT, const char* kNameT>
struct Engine {
    using Hash = HashT;
    using Traits = TraitsT;
    static constexpr const char* kName = kNameT;
};

constexpr char kRmd128[] = "Rmd128";
constexpr char kRmd160[] = "Rmd160";

struct EngineName {
    template <typename E>
    static std::string GetName(int) { return E::kName; }
};

template <typename E>
class RipemdVariants : public ::testing::Test {
protected:
    using Traits = typename E::Traits;
    using Chain = std::array<uint32_t, Traits::kChainWords>;

    void SetUp() override
    {
        if (Runnable().empty()) GTEST_SKIP() << "no accelerated variant runs on this CPU";
    }
    void TearDown() override { cpu::ForcePortable(false); }

    // The accelerated variants this processor runs.
    static std::vector<EngineVariant<Compress32>> Runnable()
    {
        std::vector<EngineVariant<Compress32>> out;
        for (const auto& v : Traits::Variants().subspan(1))
            if (v.runs(cpu::Detected())) out.push_back(v);
        return out;
    }

    // Each variant and the portable one from the same random chaining words
    // over the same blocks.
    static void ExpectSameChains(const std::vector<uint8_t>& data, size_t offset, size_t blocks, uint32_t seed)
    {
        std::mt19937 rng(seed);
        Chain reference;
        for (uint32_t& w : reference) w = rng();
        const Chain start = reference;
        Traits::Variants().front().fn(reference.data(), data.data() + offset, blocks);
        for (const auto& v : Runnable()) {
            Chain tested = start;
            v.fn(tested.data(), data.data() + offset, blocks);
            ASSERT_EQ(tested, reference) << v.name << ": " << blocks << " blocks at offset " << offset;
        }
    }
};

using Engines = ::testing::Types<Engine<THC_ripemd128, Ripemd128Traits, kRmd128>,
                                 Engine<THC_ripemd160, Ripemd160Traits, kRmd160>>;
TYPED_TEST_SUITE(RipemdVariants, Engines, EngineName);

TYPED_TEST(RipemdVariants, EveryBlockCountAtEveryOffset)
{
    const std::vector<uint8_t> data = RandomBytes(16 * 64 + 16, 21);
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t blocks = 0; blocks <= 16; ++blocks)
            this->ExpectSameChains(data, offset, blocks, static_cast<uint32_t>(100 * offset + blocks));
}

TYPED_TEST(RipemdVariants, LargeInputsInOneCall)
{
    const std::vector<uint8_t> data = RandomBytes((1 << 20) + 16, 22);
    this->ExpectSameChains(data, 0, (1 << 20) / 64, 1);
    this->ExpectSameChains(data, 9, (1 << 20) / 64 - 1, 2);
}

// Through the class, so partial blocks and padding take the chosen path too.
TYPED_TEST(RipemdVariants, BestPathEqualsPortableForEveryLengthAndOffset)
{
    const std::vector<uint8_t> data = RandomBytes(1024 + 16, 23);
    typename TypeParam::Hash hash;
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

TYPED_TEST(RipemdVariants, BestPathEqualsPortableOnLargeInputsInPieces)
{
    const std::vector<uint8_t> data = RandomBytes((3 << 20) + 7, 24);
    typename TypeParam::Hash hash;
    for (size_t length : {size_t{1} << 20, (size_t{3} << 20) + 7}) {
        const std::span<const uint8_t> message(data.data(), length);
        const std::vector<size_t> pieces = RandomPieces(length, static_cast<uint32_t>(length));
        cpu::ForcePortable(true);
        const std::string portable = DigestOf(hash, message);
        cpu::ForcePortable(false);
        EXPECT_EQ(DigestOf(hash, message, pieces), portable) << length << " bytes";
    }
}

}  // namespace
}  // namespace kelvash::testing
