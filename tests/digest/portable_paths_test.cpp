// Every algorithm gives the same digest on its portable path and on the
// path this processor picks, and the two can take turns within a message.
#include <gtest/gtest.h>

#include "digest/cpu_features.h"
#include "digest_test_support.h"

namespace kelvash::testing {
namespace {

class PortablePaths : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { cpu::ForcePortable(false); }

    std::string Digest(bool portable, std::span<const uint8_t> data, const std::vector<size_t>& pieces = {})
    {
        cpu::ForcePortable(portable);
        std::string text = DigestByName(GetParam(), data, pieces);
        cpu::ForcePortable(false);
        return text;
    }

    std::string_view Implementation() const
    {
        if (GetParam() == "crc32") return Crc32ImplementationName();
        return HashClassNamed(GetParam())->implementation();
    }
    std::string_view PortableImplementation() const
    {
        if (GetParam() == "crc32") return Crc32Variants().front().name;
        return HashClassNamed(GetParam())->portableImplementation();
    }
};

TEST_P(PortablePaths, ForcingPortableSelectsThePortableVariant)
{
    cpu::ForcePortable(true);
    EXPECT_EQ(Implementation(), PortableImplementation());
    cpu::ForcePortable(false);
    RecordProperty("implementation", std::string(Implementation()));
}

TEST_P(PortablePaths, RandomDataGivesTheSameDigest)
{
    const std::vector<uint8_t> pool = RandomBytes((1u << 20) + 64, 42);
    for (size_t length : {0, 1, 3, 15, 16, 17, 55, 56, 63, 64, 65, 111, 112, 127, 128, 129, 255, 256, 1000, 4099,
                          8192 + 17, (1 << 20) + 5}) {
        for (size_t offset : {0, 1, 7, 13}) {
            SCOPED_TRACE("length " + std::to_string(length) + " offset " + std::to_string(offset));
            const std::span<const uint8_t> data(pool.data() + offset, length);
            const std::vector<size_t> pieces = RandomPieces(length, static_cast<uint32_t>(length + offset));
            const std::string portable = Digest(true, data);
            EXPECT_EQ(Digest(false, data), portable);
            EXPECT_EQ(Digest(false, data, pieces), portable);
        }
    }
}

// The path is chosen per call, so a message may be begun on one and ended
// on the other: both must keep the chaining state in the same form.
TEST_P(PortablePaths, PathsMayAlternateWithinAMessage)
{
    const std::vector<uint8_t> data = RandomBytes(50000, 5);
    const std::vector<size_t> pieces = RandomPieces(data.size(), 6);
    const std::string whole = Digest(true, data);

    const std::string alternating =
        DigestByName(GetParam(), data, pieces, [](size_t piece) { cpu::ForcePortable(piece % 2 == 0); });
    cpu::ForcePortable(false);
    EXPECT_EQ(alternating, whole);
}

INSTANTIATE_TEST_SUITE_P(Algorithms, PortablePaths, ::testing::ValuesIn(AlgorithmNames()), AlgorithmParamName());

}  // namespace
}  // namespace kelvash::testing
