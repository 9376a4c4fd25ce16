// Every algorithm against the digests file: published messages and the
// lengths around block and length-field boundaries, fed at once, a byte at
// a time, in random pieces and through UpdateStream.
#include <gtest/gtest.h>

#include <functional>

#include "digest/memory_stream.h"
#include "digest/algorithms.h"
#include "digest_test_support.h"

namespace kelvash::testing {
namespace {

// Copies out the vectors whose algorithm name matches exactly.
std::vector<DigestVector> VectorsOf(const std::string& algorithm)
{
    std::vector<DigestVector> out;
    for (const DigestVector& v : DigestVectors())
        if (v.algorithm == algorithm) out.push_back(v);
    return out;
}

// How a message is cut into Update calls; empty means one call.
using Cutter = std::function<std::vector<size_t>(size_t total)>;

void ExpectEveryVector(const std::string& algorithm, Cutter cut)
{
    const std::vector<DigestVector> vectors = VectorsOf(algorithm);
    // Fewer than four lines fails the test, so an algorithm with missing lines cannot pass without
    // being checked.
    ASSERT_GE(vectors.size(), 4u) << "the digests file has too few lines for " << algorithm;
    for (const DigestVector& v : vectors) {
        SCOPED_TRACE(v.Label());
        const std::string message = v.Message();
        // The cutter gets the message length; for "abc", ByteAtATime gives {1, 1, 1}, and
        // OneUpdate gives {}, which means a single call.
        EXPECT_EQ(DigestByName(algorithm, Bytes(message), cut(message.size())), v.digest);
    }
}

class PublishedVectors : public ::testing::TestWithParam<std::string> {};

TEST_P(PublishedVectors, OneUpdate)
{
    ExpectEveryVector(GetParam(), [](size_t) { return std::vector<size_t>{}; });
}

TEST_P(PublishedVectors, ByteAtATime)
{
    ExpectEveryVector(GetParam(), [](size_t n) { return std::vector<size_t>(n, 1); });
}

TEST_P(PublishedVectors, RandomPieces)
{
    // Each seed cuts every message differently, so three runs cover three cuttings.
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectEveryVector(GetParam(), [seed](size_t n) { return testing::RandomPieces(n, seed); });
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, PublishedVectors, ::testing::ValuesIn(AlgorithmNames()),
                         AlgorithmParamName());

class PublishedVectorsThroughStream : public ::testing::TestWithParam<std::string> {};

TEST_P(PublishedVectorsThroughStream, UpdateStreamOfTheWholeMessage)
{
    // The parameters come from HashClassNames(), so the lookup finds a class for each one.
    const HashClass& c = *HashClassNamed(GetParam());
    const std::vector<DigestVector> vectors = VectorsOf(GetParam());
    ASSERT_FALSE(vectors.empty());
    for (const DigestVector& v : vectors) {
        SCOPED_TRACE(v.Label());
        const std::string message = v.Message();
        TMemoryStream stream(Bytes(message));
        auto h = c.make();
        h->Init();
        // The whole message length goes in one call and must fit in 32 bits.
        h->UpdateStream(stream, static_cast<uint32_t>(message.size()));
        // The buffer holds up to 64 bytes. getHashSize() is in bits, so a 256-bit digest prints
        // its first 32 bytes.
        uint8_t out[64];
        h->Final(out);
        EXPECT_EQ(HexUpper(std::span<const uint8_t>(out, static_cast<size_t>(c.getHashSize() / 8))), v.digest);
    }
}

// Only names with a HashClass run here, because the hasher is built through make().
INSTANTIATE_TEST_SUITE_P(HashClasses, PublishedVectorsThroughStream, ::testing::ValuesIn(HashClassNames()),
                         AlgorithmParamName());

// A misspelt algorithm would leave its lines unchecked.
TEST(DigestsFile, NamesOnlyKnownAlgorithms)
{
    // AlgorithmByName returns nullptr for a name it does not know.
    for (const DigestVector& v : DigestVectors())
        EXPECT_NE(AlgorithmByName(v.algorithm), nullptr) << v.Label();
}

}  // namespace
}  // namespace kelvash::testing
