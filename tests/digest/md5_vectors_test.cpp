// Temporary smoke test of the framework; the full vector table replaces it.
#include <gtest/gtest.h>

#include "digest/file_digest.h"

namespace kelvash {
namespace {

std::string Md5Of(std::string_view s)
{
    THC_md5 h;
    h.Init();
    h.UpdateStr(s);
    uint8_t out[16];
    h.Final(out);
    return HexUpper(out);
}

TEST(Md5Smoke, KnownVectors)
{
    EXPECT_EQ(Md5Of(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5Of("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_TRUE(THC_md5::SelfTest());
}

}  // namespace
}  // namespace kelvash
