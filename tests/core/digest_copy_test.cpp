// The digests of rows as they go to the clipboard.
#include <gtest/gtest.h>

#include "core/digest_copy.h"

namespace kelvash {
namespace {

std::vector<FileRow> ThreeRows()
{
    std::vector<FileRow> rows(3);
    rows[0].name = "a.txt";
    rows[0].hash = "352441C2";
    rows[1].name = "empty";  // a row the fill could not read: no digest
    rows[2].name = "back\\slash";
    rows[2].hash = "ABCDEF01";
    return rows;
}

struct CopyCase {
    const char* what;
    std::vector<int> which;
    bool lowerCase;
    std::string expected;
};

// A backslash is escaped as coreutils does, except on Windows, where it
// separates folders.
#ifdef _WIN32
const std::string kSlashUpper = "ABCDEF01  back\\slash\n";
const std::string kSlashLower = "abcdef01  back\\slash\n";
#else
const std::string kSlashUpper = "\\ABCDEF01  back\\\\slash\n";
const std::string kSlashLower = "\\abcdef01  back\\\\slash\n";
#endif

TEST(DigestCopyTest, OneRowIsTheDigestAloneSeveralAreSumLines)
{
    const CopyCase cases[] = {
        {"one row", {0}, false, "352441C2"},
        {"one row in lower case", {2}, true, "abcdef01"},
        {"one row without a digest", {1}, false, ""},
        {"a number that is no row", {7}, false, ""},
        {"several rows, the one without a digest left out", {0, 1, 2}, false,
         "352441C2  a.txt\n" + kSlashUpper},
        {"several rows in lower case", {0, 2}, true, "352441c2  a.txt\n" + kSlashLower},
        {"no rows", {}, false, ""},
    };
    const std::vector<FileRow> rows = ThreeRows();
    for (const CopyCase& c : cases) EXPECT_EQ(DigestsToCopy(rows, c.which, c.lowerCase), c.expected) << c.what;
}

}  // namespace
}  // namespace kelvash
