// Digests in the case the user reads them in.
#include <gtest/gtest.h>

#include "core/digest_case.h"

namespace kelvash {
namespace {

// Each case gives a digest, the case wanted and the result. "XYZ-ABC" shows that only A–F are
// lowered: X, Y and Z stay upper case while A, B and C become a, b and c.
TEST(DigestCaseTest, LowerCaseTouchesOnlyTheHexLetters)
{
    // With lowerCase false the input comes back as given, hex letters included.
    const struct {
        std::string digest;
        bool lowerCase;
        std::string expected;
    } cases[] = {
        {"0123456789ABCDEF", true, "0123456789abcdef"},
        {"0123456789ABCDEF", false, "0123456789ABCDEF"},
        {"", true, ""},
        // Only what a digest holds changes: other letters stay.
        {"XYZ-ABC", true, "XYZ-abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(DigestInCase(c.digest, c.lowerCase), c.expected) << c.digest;
}

// RowsInDigestCase returns copies of the rows in which only hash follows lowerCase; the name, the
// size and the expected column are kept as they were.
TEST(DigestCaseTest, RowsKeepEverythingButTheDigestsCase)
{
    std::vector<FileRow> rows(2);
    rows[0].name = "ABC.TXT";
    rows[0].hash = "352441C2";
    rows[0].size = "3";
    // expected holds the same text as hash, so the check below shows that only hash is lowered.
    rows[0].expected = "352441C2";
    // A row with no digest keeps its empty hash in either case.
    rows[1].name = "unread";  // no digest
    for (const bool lower : {false, true}) {
        const std::vector<FileRow> shown = RowsInDigestCase(rows, lower);
        // ASSERT rather than EXPECT, so a short result stops the pass before shown[1] is read.
        ASSERT_EQ(shown.size(), rows.size());
        EXPECT_EQ(shown[0].hash, lower ? "352441c2" : "352441C2");
        EXPECT_EQ(shown[0].name, "ABC.TXT");
        EXPECT_EQ(shown[0].expected, "352441C2");
        EXPECT_EQ(shown[1].hash, "");
    }
}

}  // namespace
}  // namespace kelvash
