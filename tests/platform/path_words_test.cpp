// The path rules core/ builds on, on both systems: joining, absolute
// paths, where a name starts, hidden names, roots; reading to the end and
// writing in place; error codes by meaning.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/system_error.h"
#include "platform/whole_file.h"
#include "platform_test_support.h"

namespace kelvash::testing {
namespace {

using namespace std::string_literals;

// Each case gives a path, the index where its last name begins and whether it counts as absolute.
// On Windows a backslash, a drive prefix or a UNC prefix changes both: in "C:\d\a.txt" the last
// backslash is at 4, so the name starts at 5, and "C:a.txt" counts as absolute. Elsewhere
// backslash and colon are plain name characters, so both of those paths start their name at 0.
TEST(PathWords, JoinAbsoluteAndNameStart)
{
    struct Case {
        const char* path;
        size_t nameStart;
        bool absolute;
    };
    const Case cases[] = {
        {"a.txt", 0, false},  {"d/a.txt", 2, false}, {"/d/a.txt", 3, true}, {"", 0, false},
#ifdef _WIN32
        {"d\\a.txt", 2, false}, {"C:a.txt", 2, true}, {"C:\\d\\a.txt", 5, true},
        {"\\\\s\\h\\a.txt", 6, true}, {"\\a.txt", 1, true},
#else
        {"d\\a.txt", 0, false}, {"C:a.txt", 0, false},
#endif
    };
    for (const Case& c : cases) {
        // Streaming the path names the failing case in the message.
        EXPECT_EQ(platform::FileNameStart(c.path), c.nameStart) << c.path;
        EXPECT_EQ(platform::IsAbsolutePath(c.path), c.absolute) << c.path;
    }
    EXPECT_EQ(platform::JoinPath("d", "a"), "d"s + kSeparator + "a");
    // A first part that already ends in a slash gets no second separator, on both systems.
    EXPECT_EQ(platform::JoinPath("d/", "a"), "d/a");
#ifdef _WIN32
    EXPECT_EQ(platform::JoinPath("C:\\", "a"), "C:\\a");
    EXPECT_FALSE(platform::IsHiddenName(".profile"));  // an attribute hides there
#else
    // Here a trailing backslash is not a separator, so a slash is still added after it.
    EXPECT_EQ(platform::JoinPath("d\\", "a"), "d\\/a");
    // Here a leading dot alone makes a name hidden.
    EXPECT_TRUE(platform::IsHiddenName(".profile"));
#endif
    EXPECT_FALSE(platform::IsHiddenName("a.txt"));
}

TEST(PathWords, OnlyTheRootIsRoot)
{
    TempDir dir;
#ifdef _WIN32
    EXPECT_TRUE(platform::StatPath("C:\\").root);
    EXPECT_TRUE(platform::StatPath("c:/").root);
#else
    EXPECT_TRUE(platform::StatPath("/").root);
    // "/." also counts, so the root is not found by comparing the text with "/".
    EXPECT_TRUE(platform::StatPath("/.").root);
#endif
    EXPECT_FALSE(platform::StatPath(Utf8Of(dir.Path())).root);
    WriteBytes(Under(dir, "f"), "x");
    EXPECT_FALSE(platform::StatPath(Under(dir, "f")).root);
}

TEST(WholeFile, ReadToEndAndWriteInPlace)
{
    TempDir dir;
    const std::string file = Under(dir, "f.txt");
    // CR LF and the 0x1A byte would be changed or cut short by a text-mode read, so the read-back
    // shows whether every byte passes untouched.
    WriteBytes(file, "line\r\nend\x1A more");
    std::string data;
    bool regular = false;
    EXPECT_EQ(platform::ReadToEnd(file, data, &regular), 0);
    EXPECT_EQ(data, "line\r\nend\x1A more");  // bytes as they are, past a Ctrl-Z too
    EXPECT_TRUE(regular);

    // A folder yields the same code FolderError returns, and the regular flag is cleared.
    const int folderError = platform::ReadToEnd(Utf8Of(dir.Path()), data, &regular);
    EXPECT_EQ(folderError, platform::FolderError());
    EXPECT_FALSE(regular);
    const int missing = platform::ReadToEnd(Under(dir, "missing"), data, nullptr);
    EXPECT_TRUE(platform::IsMissingPathError(missing)) << missing;
    EXPECT_TRUE(platform::IsMissingPathError(platform::MissingPathError()));
    EXPECT_FALSE(platform::IsMissingPathError(platform::FolderError()));

#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/null";
#endif
    // A device is neither file nor folder; writing to it returns 0 and reading it yields no bytes,
    // with the regular flag false.
    EXPECT_EQ(platform::StatPath(device).kind, platform::EntryKind::Other);
    EXPECT_EQ(platform::WriteInPlace(device, "into nothing"), 0);
    EXPECT_EQ(platform::ReadToEnd(device, data, &regular), 0);
    EXPECT_EQ(data, "");
    EXPECT_FALSE(regular);
    EXPECT_NE(platform::WriteInPlace(Under(dir, "missing/x"), "x"), 0);
}

}  // namespace
}  // namespace kelvash::testing
