// The contract every hash component keeps: the not-initialised state, one
// message per Init...Final, SelfTest and the class values.
#include <gtest/gtest.h>

#include <cstring>

#include "digest/memory_stream.h"
#include "digest_test_support.h"

namespace kelvash::testing {
namespace {

// Each instance runs with one hash class name from HashClassNames(), and every test looks that
// class up by the name again.
class HashContract : public ::testing::TestWithParam<std::string> {
protected:
    // Dereferences the lookup without a check, so the parameter must name a registered class.
    const HashClass& Class() const { return *HashClassNamed(GetParam()); }
    // Converts the class's bit size to bytes, so SHA-256's 256 bits give 32 and Tiger's 192 give
    // 24.
    size_t DigestBytes() const { return static_cast<size_t>(Class().getHashSize() / 8); }

    // The digest text Final writes now.
    std::string FinalText(THC_hash& h) const
    {
        // 64 bytes holds a 512-bit digest, the largest size listed in kClassValues.
        uint8_t out[64];
        h.Final(out);
        // Only the first DigestBytes() bytes are turned into hex, so whatever Final leaves past
        // the digest never reaches the comparison.
        return HexUpper(std::span<const uint8_t>(out, DigestBytes()));
    }
};

// Passes only when misuse throws EHC_hash with exactly this text; an exception of another type
// escapes and fails the test.
void ExpectNotInitialized(const std::function<void()>& misuse)
{
    try {
        misuse();
        ADD_FAILURE() << "no EHC_hash raised";
    } catch (const EHC_hash& e) {
        EXPECT_STREQ(e.what(), "Hash not initialized");
    }
}

TEST_P(HashContract, UpdateAndFinalBeforeInitRaise)
{
    auto h = Class().make();
    const uint8_t data[3] = {'a', 'b', 'c'};
    ExpectNotInitialized([&] { h->Update(data, 3); });
    // Even a zero-length Update counts as misuse before Init, unlike UpdateStream with a count of
    // 0.
    ExpectNotInitialized([&] { h->Update(data, 0); });
    ExpectNotInitialized([&] { h->UpdateStr(""); });

    uint8_t out[64];
    // The 0xA5 fill is a sentinel: any byte that changes shows Final wrote output even though it
    // raised.
    std::memset(out, 0xA5, sizeof out);
    ExpectNotInitialized([&] { h->Final(out); });
    for (uint8_t b : out) ASSERT_EQ(b, 0xA5) << "Final before Init wrote the caller's buffer";

    // The misuse changed nothing: the object still takes a new message.
    h->Init();
    h->UpdateStr("abc");
    EXPECT_EQ(FinalText(*h), StoredDigest(GetParam(), "abc"));
}

TEST_P(HashContract, UpdateStreamBeforeInitRaisesOnlyWhenItHasBytesToFeed)
{
    auto h = Class().make();
    const std::vector<uint8_t> data(100, 'x');

    // With a count of 0, the stream is never read and no error is raised, and the object stays
    // uninitialised; with 10 bytes it raises.
    TMemoryStream empty(data);
    EXPECT_NO_THROW(h->UpdateStream(empty, 0));
    EXPECT_EQ(empty.Reads(), 0u);
    EXPECT_FALSE(h->IsInitialized());

    TMemoryStream some(data);
    ExpectNotInitialized([&] { h->UpdateStream(some, 10); });
}

TEST_P(HashContract, SecondFinalRaises)
{
    auto h = Class().make();
    h->Init();
    h->UpdateStr("abc");
    uint8_t out[64];
    h->Final(out);
    // A successful Final ends the message, so the object needs Init again before the next Update
    // or Final.
    EXPECT_FALSE(h->IsInitialized());
    ExpectNotInitialized([&] { h->Final(out); });
    ExpectNotInitialized([&] { h->UpdateStr("abc"); });
}

TEST_P(HashContract, FinalRightAfterInitIsTheEmptyMessage)
{
    auto h = Class().make();
    h->Init();
    // No Update between Init and Final must yield the stored digest of the empty string.
    EXPECT_EQ(FinalText(*h), StoredDigest(GetParam(), ""));
}

TEST_P(HashContract, InitMidMessageStartsAgain)
{
    auto h = Class().make();
    h->Init();
    // With 64-byte blocks, 200 bytes are three blocks plus 8 buffered; with 128-byte blocks, one
    // block plus 72.
    h->UpdateStr(std::string(200, 'z'));  // leaves whole blocks and a partial one behind
    h->Init();
    h->UpdateStr("abc");
    EXPECT_EQ(FinalText(*h), StoredDigest(GetParam(), "abc"));
}

// The window keeps one object per algorithm and digests file after file.
TEST_P(HashContract, NothingCarriesOverToTheNextMessage)
{
    auto h = Class().make();
    h->Init();
    // 77 bytes leave 13 bytes buffered past one 64-byte block, which a later Init must discard.
    h->UpdateStr(std::string(77, 'q'));
    uint8_t out[64];
    h->Final(out);
    for (int round = 0; round < 2; ++round) {
        h->Init();
        h->UpdateStr("abc");
        EXPECT_EQ(FinalText(*h), StoredDigest(GetParam(), "abc")) << "round " << round;
    }
}

TEST_P(HashContract, BurnEndsTheMessage)
{
    auto h = Class().make();
    h->Init();
    h->UpdateStr("abc");
    // Burn ends the message like Final, without writing a digest.
    h->Burn();
    EXPECT_FALSE(h->IsInitialized());
    ExpectNotInitialized([&] { h->UpdateStr("abc"); });
}

TEST_P(HashContract, SelfTestPasses) { EXPECT_TRUE(Class().selfTest()); }

INSTANTIATE_TEST_SUITE_P(HashClasses, HashContract, ::testing::ValuesIn(HashClassNames()), AlgorithmParamName());

struct ClassValues {
    std::string_view name;
    int id;
    std::string_view algorithm;
    int bits;
};

constexpr ClassValues kClassValues[] = {
    {"md5", 16, "MD5", 128},          {"rmd128", 27, "RipeMD-128", 128}, {"rmd160", 10, "RipeMD-160", 160},
    {"sha1", 2, "SHA1", 160},         {"sha256", 28, "SHA256", 256},     {"sha384", 29, "SHA384", 384},
    {"sha512", 30, "SHA512", 512},    {"tiger", 18, "Tiger", 192},       {"sha3-256", 31, "SHA3-256", 256},
    {"sha3-512", 32, "SHA3-512", 512}, {"blake2b", 33, "BLAKE2b-512", 512},
};

// Class-level answers, the same through an object, and through the
// members of the engines the window owns.
TEST(HashClassValues, MatchTheTableEverywhere)
{
    DigestEngines engines;
    for (const ClassValues& want : kClassValues) {
        SCOPED_TRACE(std::string(want.name));
        const HashClass& c = *HashClassNamed(want.name);
        EXPECT_EQ(c.getId(), want.id);
        EXPECT_EQ(c.getAlgorithm(), want.algorithm);
        EXPECT_EQ(c.getHashSize(), want.bits);

        const auto object = c.make();
        // The engines' own component for the same id must report the same values as a freshly made
        // object.
        const THC_hash& member = engines.ComponentFor(c.id);
        for (const THC_hash* h : std::initializer_list<const THC_hash*>{object.get(), &member}) {
            EXPECT_EQ(h->Id(), want.id);
            EXPECT_EQ(h->Algorithm(), want.algorithm);
            EXPECT_EQ(h->HashSize(), want.bits);
        }
        // The algorithm table's byte count must equal the bits divided by 8, so Tiger's 192 bits
        // give 24.
        EXPECT_EQ(AlgorithmOf(c.id).digestBytes, want.bits / 8);
    }
}

}  // namespace
}  // namespace kelvash::testing
