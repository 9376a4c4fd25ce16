// The checksum file beside a single file: its own (NAME.sha256, ...) or a
// folder's list naming it; the entry found says against which file.
#include <gtest/gtest.h>

#include <string>

#include "core/abc_digests.h"
#include "core/core_test_files.h"
#include "core/sibling_checksum.h"

namespace kelvash {
namespace {

using namespace testing;

// Each case starts from a fresh tree holding release.iso and other.iso, both with the content
// "abc", plus the case's files. It then asks which checksum file, digest and algorithm
// FindSiblingChecksum reports for release.iso.
TEST(SiblingChecksum, FoundBesideTheFile)
{
    const std::string sha(kSha256Abc), md5(kMd5Abc);
    const struct {
        const char* what;
        // Pairs of file name and content, written into the tree beside the two data files.
        std::vector<std::pair<std::string, std::string>> files;  // beside release.iso
        std::string checksumFile;                                // "" when none is found
        std::string digest;
        // Checked only when checksumFile is not empty; the cases that expect nothing fill it with
        // Sha256 just to complete the row.
        AlgorithmId algorithm;
    } cases[] = {
        {"its own, sha256sum's line", {{"release.iso.sha256", sha + "  release.iso\n"}}, "release.iso.sha256", sha,
         AlgorithmId::Sha256},
        {"its own, a tag line", {{"release.iso.md5", "MD5 (release.iso) = " + md5 + "\n"}}, "release.iso.md5", md5,
         AlgorithmId::Md5},
        {"its own, the digest alone", {{"release.iso.sha256", sha + "\r\n"}}, "release.iso.sha256", sha,
         AlgorithmId::Sha256},
        {"its own before the folder's", {{"SHA256SUMS", sha + "  release.iso\n"}, {"release.iso.md5", md5 + " *release.iso\n"}},
         "release.iso.md5", md5, AlgorithmId::Md5},
        {"the folder's list, among others",
         {{"SHA256SUMS", sha + "  other.iso\n" + "garbage\n" + sha + "  ./release.iso\n"}}, "SHA256SUMS", sha,
         AlgorithmId::Sha256},
        {"a .sha1 file's 40 digits", {{"sha1sums.txt", std::string(kSha1Abc) + "  release.iso\n"}}, "sha1sums.txt",
         std::string(kSha1Abc), AlgorithmId::Sha1},
        {"a list naming other files only", {{"SHA256SUMS", sha + "  other.iso\n"}}, "", "", AlgorithmId::Sha256},
        {"an own file naming another", {{"release.iso.sha256", sha + "  other.iso\n"}}, "", "", AlgorithmId::Sha256},
        {"a digest of the wrong length", {{"release.iso.sha256", md5 + "\n"}}, "", "", AlgorithmId::Sha256},
        {"nothing beside it", {}, "", "", AlgorithmId::Sha256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree t;
        const std::string file = t.Write("release.iso", "abc");
        // other.iso exists in every case, so an entry naming it points at a real file and must
        // still not be taken for release.iso.
        t.Write("other.iso", "abc");
        for (const auto& [name, text] : c.files) t.Write(name, text);
        const std::optional<SiblingChecksum> found = FindSiblingChecksum(file);
        if (c.checksumFile.empty()) {
            // gtest builds the streamed message only when the expectation fails, which is when
            // found holds a value, so the dereference happens only then.
            EXPECT_FALSE(found.has_value()) << found->checksumFile;
            continue;
        }
        ASSERT_TRUE(found.has_value());
        // The expected name is turned into a full path inside the tree before comparing.
        EXPECT_EQ(found->checksumFile, t.Path(c.checksumFile));
        EXPECT_EQ(found->entry.digest, c.digest);
        EXPECT_EQ(found->entry.algorithm, c.algorithm);
    }
}

// Both paths have a checksum file whose line names them: d is a folder and gone is never written,
// so the lookup must still give nothing.
TEST(SiblingChecksum, NothingForAFolderOrAMissingFile)
{
    TempTree t;
    t.MakeFolder("d");
    t.Write("d.sha256", std::string(kSha256Abc) + "  d\n");
    EXPECT_FALSE(FindSiblingChecksum(t.Path("d")).has_value());
    t.Write("gone.sha256", std::string(kSha256Abc) + "  gone\n");
    EXPECT_FALSE(FindSiblingChecksum(t.Path("gone")).has_value());
}

}  // namespace
}  // namespace kelvash
