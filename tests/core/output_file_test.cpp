#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include "support/file_size_limit.h"
#endif

#include "core/core_test_files.h"
#include "core/output_file.h"
#include "platform/whole_file.h"
#include "support/temp_dir.h"
#include "support/windows_fixtures.h"

namespace kelvash {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path)
{
    std::string data;
    EXPECT_EQ(platform::ReadWholeFile(path, data), 0) << path;
    return data;
}

// What WriteOutputFile threw ("" when it did not).
std::string FailureOf(const std::string& path, std::string_view bytes)
{
    try {
        WriteOutputFile(path, bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

int EntriesIn(const fs::path& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

TEST(WriteOutputFile, ReplacesAnExistingFileWhole)
{
    testing::TempDir dir;
    const std::string path = dir.Write("out.txt", "an old and longer content");
    WriteOutputFile(path, "new");
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

#ifndef _WIN32
// Runs check in a child that, when we are root, becomes nobody first: a
// read-only folder stops only a user without root's rights.
template <class Check>
void AsUnprivileged(Check check)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail as expected";
}
#endif

TEST(WriteOutputFile, AReadOnlyFolderLeavesTheOldFileAndNamesIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: permission bits and a user without rights";
#else
    testing::TempDir dir;
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path folder = dir.Path() / "read-only";
    fs::create_directory(folder);
    const std::string path = dir.Write("read-only/list.html", "old");
    ::chmod(folder.c_str(), 0555);
    AsUnprivileged([&] {
        const std::string message = FailureOf(path, "new content");
        return message.find(path) != std::string::npos &&
               message.find("アクセスが拒否されました") != std::string::npos;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(EntriesIn(folder), 1);
#endif
}

TEST(WriteOutputFile, AWriteThatStopsHalfWayLeavesTheOldFile)
{
    // A file size limit stands in for a full disk, for root too.
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: a file size limit (RLIMIT_FSIZE) stands in for a full disk";
#else
    testing::TempDir dir;
    const std::string path = dir.Write("list.txt", "old");
    std::string message;
    {
        testing::FileSizeLimit limit(4);
        message = FailureOf(path, "a content longer than the limit");
    }
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
#endif
}

TEST(WriteOutputFile, ANameThatCannotBeAFileIsReported)
{
#ifdef _WIN32
    // Below a file, and a folder in the name's place; Windows names are
    // UTF-16, so there is no name that is not UTF-8 to try.
    testing::TempTree tree;
    const std::string plain = tree.Write("plain", "x");
    EXPECT_NE(FailureOf(plain + "\\below.txt", "data").find("ファイル名の指定が間違っています"), std::string::npos);
    const std::string folder = tree.MakeFolder("folder");
    const std::string message = FailureOf(folder, "data");
    EXPECT_NE(message.find("アクセスが拒否されました"), std::string::npos) << message;
    EXPECT_NE(message.find(folder), std::string::npos) << message;
    EXPECT_EQ(Read(plain), "x");
#else
    testing::TempDir dir;
    const std::string file = dir.Write("plain", "x");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {file + "/below.txt", "ファイル名の指定が間違っています"},
        {dir.Path().string(), "アクセスが拒否されました"},
        {dir.Path().string() + "/bad\xFF.txt/x", "ファイル名の指定が間違っています"},
        // A typed folder that is not there is not made.
        {dir.Path().string() + "/typo/list.txt", "ファイルが見つかりません"},
    };
    dir.Write("bad\xFF.txt", "y");
    for (const auto& c : cases) {
        const std::string message = FailureOf(c.path, "data");
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.path << ": " << message;
    }
    EXPECT_NE(FailureOf(cases[2].path, "d").find("bad\xEF\xBF\xBD.txt"), std::string::npos)
        << "a name that is not UTF-8 is named as shown";
    EXPECT_EQ(Read(file), "x");
    EXPECT_FALSE(fs::exists(dir.Path() / "typo"));
#endif
}

// A FIFO or device in the name's place is not replaced by a regular file
// (as root that would swap /dev/null for a file) nor written into (a FIFO
// with no reader would hold the window).
TEST(WriteOutputFile, ASpecialFileInPlaceIsRefusedAndKept)
{
#ifdef _WIN32
    // A device is the counterpart: NUL would take every byte and keep none.
    const std::string message = FailureOf(testing::kDevicePath, "data");
    EXPECT_NE(message.find(testing::kDevicePath), std::string::npos) << message;
#else
    testing::TempDir dir;
    const std::string fifo = (dir.Path() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string message = FailureOf(fifo, "data");
    EXPECT_NE(message.find("通常のファイルではありません"), std::string::npos) << message;
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
#endif
}

}  // namespace
}  // namespace kelvash
