// Writing a file whole as a shell redirection would decide: a missing
// folder, a protected file and a link are treated as `> file` treats them,
// and nothing is left beside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_error.h"
#include "platform/whole_file.h"
#include "platform_test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "support/protection_cases.h"
#endif

namespace kelvash::testing {
namespace {

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(NativeOf(folder)))
        names.push_back(Utf8Of(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string Content(const std::string& path)
{
    std::string data;
    EXPECT_EQ(platform::ReadWholeFile(path, data), 0) << path;
    return data;
}

TEST(WriteFileAtomically, AMissingFolderIsMadeOnlyWhenAsked)
{
    TempDir dir;
    const std::string folder = Under(dir, "new") + kSeparator + "deeper";
    const std::string path = folder + kSeparator + "f.txt";
    EXPECT_TRUE(platform::IsMissingPathError(platform::WriteFileAtomically(path, "x")));
    EXPECT_EQ(Entries(Utf8Of(dir.Path())), std::vector<std::string>{});
    ASSERT_EQ(platform::WriteFileAtomically(path, "x", {.makeFolders = true}), 0);
    EXPECT_EQ(Content(path), "x");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"f.txt"});
}

#ifdef _WIN32
TEST(WriteFileAtomically, AReadOnlyFileStays)
{
    TempDir dir;
    const std::string path = Under(dir, "kept.txt");
    WriteBytes(path, "old");
    ::SetFileAttributesW(NativeOf(path).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(platform::WriteFileAtomically(path, "new"), static_cast<int>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(Entries(Utf8Of(dir.Path())), std::vector<std::string>{"kept.txt"});
    ::SetFileAttributesW(NativeOf(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}
#else
// Whether the file's own permissions stop the write, for the user the test
// runs as and for nobody; root keeps root's rights. The folder is open to
// everyone, so only the file's protection can refuse.
TEST(WriteFileAtomically, AFileTheUserMayNotWriteStays)
{
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    int n = 0;
    for (const ProtectionCase& c : ProtectionCases()) {
        SCOPED_TRACE(c.What());
        const std::string path = Under(dir, std::to_string(n++) + ".txt");
        WriteBytes(path, "old");
        ::chmod(path.c_str(), c.mode);
        const int err = RunAs(c.asNobody, [&] { return platform::WriteFileAtomically(path, "new"); });
        EXPECT_EQ(err, c.refused ? EACCES : 0);
        EXPECT_EQ(Content(path), c.refused ? "old" : "new");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << "the permissions are kept";
    }
    // Nothing beside the files.
    EXPECT_EQ(Entries(dir.Path().string()).size(), static_cast<size_t>(n));
}

// A link is written through to its target, also to a target that is not
// there yet, as `> link` does; the link itself stays a link.
TEST(WriteFileAtomically, ALinkIsWrittenThroughAndADanglingOneMakesItsTarget)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name -> what it points to
        std::string written;                                     // the name written to
        std::string lands;                                       // the file that gets the bytes
        int error;
    };
    const Case cases[] = {
        {"to a file", {{"link", "file"}}, "link", "file", 0},
        {"dangling, relative", {{"link", "made"}}, "link", "made", 0},
        {"dangling, through a folder link", {{"sub-link", "sub"}, {"link", "sub-link/made"}}, "link", "sub/made", 0},
        {"a chain", {{"a", "b"}, {"b", "c"}, {"c", "made"}}, "a", "made", 0},
        {"into a missing folder", {{"link", "missing/made"}}, "link", "", ENOENT},
        {"a circle", {{"a", "b"}, {"b", "a"}}, "a", "", ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string root = dir.Path().string() + "/";
        WriteBytes(root + "file", "old");
        std::filesystem::create_directory(root + "sub");
        for (const auto& [name, to] : c.links) ASSERT_EQ(::symlink(to.c_str(), (root + name).c_str()), 0);
        const std::vector<std::string> before = Entries(root + ".");
        EXPECT_EQ(platform::WriteFileAtomically(root + c.written, "new"), c.error);
        struct stat st {};
        EXPECT_EQ(::lstat((root + c.written).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
        std::vector<std::string> expected = before;
        if (c.error == 0) {
            EXPECT_EQ(Content(root + c.lands), "new");
            if (c.lands == "made") expected.push_back("made");
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(Entries(root + "."), expected) << "nothing else is left";
        EXPECT_EQ(Entries(root + "sub").size(), c.lands == "sub/made" ? 1u : 0u);
    }
}

// In a sticky folder anyone may write (/tmp), a link another user put there
// is not followed, as the kernel would not follow it (fs.protected_symlinks):
// it could make us create or replace a file wherever that user chose.
TEST(WriteFileAtomically, AStrangersLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    TempDir dir;
    const std::string shared = dir.Path().string() + "/shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string link = shared + "/link", target = dir.Path().string() + "/victim";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    EXPECT_EQ(platform::WriteFileAtomically(link, "new"), EACCES);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The folder's owner's own link is followed.
    ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
    EXPECT_EQ(platform::WriteFileAtomically(link, "new"), 0);
    EXPECT_EQ(Content(target), "new");
}
#endif

}  // namespace
}  // namespace kelvash::testing
