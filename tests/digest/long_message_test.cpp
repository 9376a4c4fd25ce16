// One Update of 2^29 bytes: 2^32 bits, the first count whose bit length no
// longer fits 32 bits. MD5 and Tiger write the length little-endian in 64
// bits, SHA-256 big-endian in 64, SHA-512 big-endian in 128.
#include <gtest/gtest.h>

#include <cstdlib>

#include "digest_test_support.h"

namespace kelvash::testing {
namespace {

struct LongVector {
    std::string_view algorithm;
    std::string_view digest;  // of 2^29 zero bytes, from head -c 536870912 /dev/zero | TOOL
};

constexpr LongVector kZeros2p29[] = {
    {"md5", "AA559B4E3523A6C931F08F4DF52D58F2"},
    {"sha256", "9ACCA8E8C22201155389F65ABBF6BC9723EDC7384EAD80503839F49DCC56D767"},
    {"sha512", "DF68D060D2ADAFC2C4794407118F8116D000715233B2550302115556380D1D5B"
               "018EBCE1C7FA412A8BC5E01E097B33DB64D1E9117B3F7BDD8925F09B6594590A"},
    {"tiger", "5C791CEA9CDEF867DF30F6FEE6A2765193FEB2DE2EE9CB3A"},
};

class LongMessage : public ::testing::TestWithParam<LongVector> {
protected:
    static constexpr size_t kBytes = size_t{1} << 29;
    // calloc maps untouched zero pages, so the buffer costs almost nothing.
    static void SetUpTestSuite() { zeros_ = static_cast<uint8_t*>(std::calloc(kBytes, 1)); }
    static void TearDownTestSuite()
    {
        std::free(zeros_);
        zeros_ = nullptr;
    }
    static inline uint8_t* zeros_ = nullptr;
};

TEST_P(LongMessage, OneUpdateOf2To29BytesCountsEveryBit)
{
    ASSERT_NE(zeros_, nullptr);
    EXPECT_EQ(DigestByName(GetParam().algorithm, std::span<const uint8_t>(zeros_, kBytes)), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Zeros, LongMessage, ::testing::ValuesIn(kZeros2p29),
                         [](const ::testing::TestParamInfo<LongVector>& info) {
                             return std::string(info.param.algorithm);
                         });

}  // namespace
}  // namespace kelvash::testing
