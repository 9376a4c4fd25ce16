// UpdateStream reads in pieces of 8192 bytes, feeds what each read
// delivers and never compares it with what it asked for.
#include <gtest/gtest.h>

#include "digest/memory_stream.h"
#include "digest_test_support.h"

namespace kelvash::testing {
namespace {

// reads is how many read calls UpdateStream must make on the stream for a request of count bytes.
struct ReadPattern {
    uint32_t count;
    uint64_t reads;
};

// With 8192-byte pieces, 0 bytes needs no read, 8191 and 8192 one, 8193 two (8192 + 1) and 16384
// exactly two.
constexpr ReadPattern kReadPatterns[] = {{0, 0}, {8191, 1}, {8192, 1}, {8193, 2}, {16384, 2}};

class UpdateStream : public ::testing::TestWithParam<std::string> {
protected:
    // A fresh instance of the class named by the parameter, so each digest starts from its own
    // state.
    std::unique_ptr<THC_hash> Make() const { return HashClassNamed(GetParam())->make(); }
    std::string Finish(THC_hash& h) const
    {
        // 64 bytes is room for the digest; HashSize is in bits, so /8 is the number of bytes
        // shown.
        uint8_t out[64];
        h.Final(out);
        return HexUpper(std::span<const uint8_t>(out, static_cast<size_t>(h.HashSize() / 8)));
    }
};

TEST_P(UpdateStream, ReadsInPiecesOf8192AndEqualsOneUpdate)
{
    const std::vector<uint8_t> data = RandomBytes(20000, 7);
    for (const ReadPattern& p : kReadPatterns) {
        SCOPED_TRACE("count " + std::to_string(p.count));
        TMemoryStream stream(data);
        auto h = Make();
        h->Init();
        h->UpdateStream(stream, p.count);
        EXPECT_EQ(stream.Reads(), p.reads);
        // Position equal to count shows only count of the 20000 available bytes were consumed.
        EXPECT_EQ(stream.Position(), p.count);
        EXPECT_EQ(Finish(*h), DigestOf(*Make(), std::span(data).first(p.count)));
    }
}

TEST_P(UpdateStream, ShortStreamGivesTheDigestOfWhatWasThere)
{
    const std::vector<uint8_t> data = RandomBytes(10000, 8);
    TMemoryStream stream(data);
    auto h = Make();
    h->Init();
    // Asking 20000 of 10000 bytes reads 8192, then 1808, then a third read at the end that returns
    // nothing; the digest covers only the 10000.
    h->UpdateStream(stream, 20000);
    EXPECT_EQ(stream.Reads(), 3u) << "the reads after the end are still made";
    EXPECT_EQ(Finish(*h), DigestOf(*Make(), data));
}

// Stream feeding continues a message that Update began, and the other way.
TEST_P(UpdateStream, MixesWithUpdateInMessageOrder)
{
    const std::vector<uint8_t> data = RandomBytes(9000, 9);
    // The stream holds bytes 100..8899, so with the two 100-byte Updates around it the message is
    // all 9000 bytes in order.
    TMemoryStream stream(std::span<const uint8_t>(data).subspan(100, 8800));
    auto h = Make();
    h->Init();
    h->Update(data.data(), 100);
    h->UpdateStream(stream, 8800);
    h->Update(data.data() + 8900, 100);
    EXPECT_EQ(Finish(*h), DigestOf(*Make(), data));
}

INSTANTIATE_TEST_SUITE_P(HashClasses, UpdateStream, ::testing::ValuesIn(HashClassNames()), AlgorithmParamName());

}  // namespace
}  // namespace kelvash::testing
