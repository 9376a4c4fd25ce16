// The self tests kelvash-cli --selftest runs: both paths of every engine,
// in the algorithm table's order, and the portable switch left as found.
#include <gtest/gtest.h>

#include "core/engine_self_test.h"
#include "digest/algorithms.h"
#include "digest/cpu_features.h"

namespace kelvash {
namespace {

TEST(EngineSelfTests, EveryEnginePassesOnBothPaths)
{
    const std::vector<EngineSelfTest> tests = RunEngineSelfTests();
    const std::vector<std::string> algorithms = {"CRC-32", "MD5",    "RipeMD-128", "RipeMD-160", "SHA1",
                                                 "SHA256", "SHA384", "SHA512",     "Tiger",
                                                 "BLAKE3",
                                                 "SHA3-256", "SHA3-512", "BLAKE2b-512",
                                                 "XXH3-128",
    };
    ASSERT_EQ(tests.size(), algorithms.size());
    for (size_t i = 0; i < tests.size(); ++i) {
        SCOPED_TRACE(tests[i].algorithm);
        EXPECT_EQ(tests[i].algorithm, algorithms[i]);
        EXPECT_EQ(tests[i].portable, "portable");
        EXPECT_FALSE(tests[i].accelerated.empty());
        EXPECT_TRUE(tests[i].Passed());
    }
}

TEST(EngineSelfTests, PortableSwitchIsLeftAsFound)
{
    for (bool forced : {true, false}) {
        cpu::ForcePortable(forced);
        RunEngineSelfTests();
        EXPECT_EQ(cpu::PortableForced(), forced);
    }
    cpu::ForcePortable(false);
}

}  // namespace
}  // namespace kelvash
