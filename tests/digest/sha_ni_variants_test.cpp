// Every accelerated SHA-1 / SHA-256 compressor this processor can run must
// agree with the portable one, on buffers at every alignment.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest_test_support.h"

namespace kelvash {
namespace {

using testing::RandomBytes;

// One accelerated variant of an engine, compared with the engine's first.
struct VariantCase {
    // Label used in skip messages, PrintTo output and generated test names.
    std::string engine;
    // Number of 32-bit chaining words the compressor reads and writes; sizes the random start
    // state in ExpectSameChain.
    size_t chainWords;
    // The engine's whole table, kept so each case can reach index 0, the reference, as well as its
    // own variant.
    std::span<const EngineVariant<Compress32>> variants;
    size_t index;
};

// gtest calls this to print a failing parameter, so reports show engine and variant name rather
// than the struct's raw bytes.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.engine << " " << c.variants[c.index].name; }

// One case per non-reference variant; with, say, three SHA-1 variants and two SHA-256 variants
// this yields 2 + 1 = 3 cases.
std::vector<VariantCase> AcceleratedVariants()
{
    std::vector<VariantCase> cases;
    auto add = [&](std::string engine, size_t words, std::span<const EngineVariant<Compress32>> vs) {
        for (size_t i = 1; i < vs.size(); ++i) cases.push_back({engine, words, vs, i});
    };
    add("SHA1", Sha1Traits::kChainWords, Sha1Traits::Variants());
    add("SHA256", Sha256Traits::kChainWords, Sha256Traits::Variants());
    return cases;
}

class ShaVariantTest : public ::testing::TestWithParam<VariantCase> {
protected:
    void SetUp() override
    {
        const VariantCase& c = GetParam();
        // Variants needing instructions the detected processor lacks are skipped before any test
        // body runs them.
        if (!c.variants[c.index].runs(cpu::Detected()))
            GTEST_SKIP() << c.engine << " " << c.variants[c.index].name << " needs features this CPU lacks";
    }

    // Compresses blocks from data + offset with both variants from the same
    // random chaining words and compares the results.
    void ExpectSameChain(const std::vector<uint8_t>& data, size_t offset, size_t blocks, uint32_t seed)
    {
        const VariantCase& c = GetParam();
        std::mt19937 rng(seed);
        // Seeding from the argument makes the start words repeatable for a given seed, and copying
        // them below gives both variants the same start.
        std::vector<uint32_t> reference(c.chainWords);
        for (auto& w : reference) w = rng();
        std::vector<uint32_t> accelerated = reference;
        c.variants[0].fn(reference.data(), data.data() + offset, blocks);
        c.variants[c.index].fn(accelerated.data(), data.data() + offset, blocks);
        EXPECT_EQ(accelerated, reference) << blocks << " blocks at offset " << offset;
    }
};

TEST_P(ShaVariantTest, EveryBlockCountAtEveryOffset)
{
    // Sixteen 64-byte blocks plus 16 spare bytes: the farthest read is offset 15 plus 16 blocks,
    // 15 + 1024 = 1039, inside the 1040 bytes.
    const std::vector<uint8_t> data = RandomBytes(16 * 64 + 16, 1);
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t blocks = 0; blocks <= 16; ++blocks) ExpectSameChain(data, offset, blocks, 100 + blocks);
}

TEST_P(ShaVariantTest, OneMebibyteInOneCall)
{
    // 1 MiB is 16384 blocks; the 16 extra bytes let the second call start at offset 13 and still
    // read 13 + 1048576 bytes.
    const std::vector<uint8_t> data = RandomBytes((1 << 20) + 16, 2);
    ExpectSameChain(data, 0, (1 << 20) / 64, 7);
    ExpectSameChain(data, 13, (1 << 20) / 64, 8);
}

// Test names may hold only letters, digits and underscores, so e.g. "SHA256" plus a variant name
// containing '-' becomes SHA256_ followed by that name with '_' in place of '-'.
INSTANTIATE_TEST_SUITE_P(Accelerated, ShaVariantTest, ::testing::ValuesIn(AcceleratedVariants()),
                         [](const ::testing::TestParamInfo<VariantCase>& info) {
                             std::string name = info.param.engine + "_" +
                                                std::string(info.param.variants[info.param.index].name);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Leaves the portable switch as it found it, also when a check fails.
class ForcePortableGuard {
public:
    // Captures the switch at construction; the destructor writes it back, which also runs when
    // ASSERT_EQ or GTEST_SKIP returns early.
    ForcePortableGuard() : was_(cpu::PortableForced()) {}
    ~ForcePortableGuard() { cpu::ForcePortable(was_); }

private:
    bool was_;
};

template <typename Hash>
std::vector<uint8_t> DigestOf(const uint8_t* p, size_t n)
{
    Hash h;
    h.Init();
    // Lengths here are at most 1024, so the cast to uint32_t keeps every value.
    h.Update(p, static_cast<uint32_t>(n));
    // GetHashSize is in bits; dividing by 8 gives the byte count Final writes.
    std::vector<uint8_t> out(Hash::GetHashSize() / 8);
    h.Final(out.data());
    return out;
}

// Through the classes: partial blocks, padding and the whole blocks taken
// straight from a misaligned caller buffer, best path against portable.
template <typename Hash>
void ExpectClassAgreesWithPortable()
{
    // Constructed before the first ForcePortable call, so the state it restores is the one the
    // test started with.
    ForcePortableGuard guard;
    cpu::ForcePortable(false);
    const std::string best(Hash::ImplementationName());
    if (best == "portable") GTEST_SKIP() << "no accelerated variant runs on this CPU";
    cpu::ForcePortable(true);
    // Confirms forcing actually switches the class to the portable path; otherwise both digests
    // below would come from the same path and always match.
    ASSERT_EQ(Hash::ImplementationName(), "portable");

    const std::vector<uint8_t> data = RandomBytes(1024 + 16, 3);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t len = 0; len <= 1024; ++len) {
            cpu::ForcePortable(true);
            // Each length is hashed twice over the same misaligned bytes, forcing on for the
            // reference and off for the best path.
            const auto reference = DigestOf<Hash>(data.data() + offset, len);
            cpu::ForcePortable(false);
            const auto accelerated = DigestOf<Hash>(data.data() + offset, len);
            ASSERT_EQ(accelerated, reference) << best << ": " << len << " bytes at offset " << offset;
        }
    }
}

TEST(ShaClassPaths, Sha1BestPathEqualsPortableForEveryLengthAndOffset)
{
    ExpectClassAgreesWithPortable<THC_sha1>();
}

TEST(ShaClassPaths, Sha256BestPathEqualsPortableForEveryLengthAndOffset)
{
    ExpectClassAgreesWithPortable<THC_sha256>();
}

}  // namespace
}  // namespace kelvash
