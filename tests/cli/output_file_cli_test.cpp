// kelvash-cli -o writes its file as a shell redirection would decide: a
// file the user may not write stays, a missing folder is not made, a
// dangling link gets its target; and a save cut short by a termination
// signal leaves nothing beside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "cli_runner.h"
#include "support/temp_dir.h"
#include "support/protection_cases.h"

namespace kelvash::testing {
namespace {

// The CRC-32 line of "abc", what every run here writes.
const std::string kLine = "352441C2  abc.txt\n";

class OutputFileCli : public ::testing::Test {
protected:
    void SetUp() override { dir_.Write("abc.txt", "abc"); }

    RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const
    {
        return RunCli(scratch_.Path(), dir_.Path().string(), args, {}, env);
    }
    std::vector<std::string> Entries(const std::string& under = ".") const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.Path() / under))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Content(const std::string& name) const { return ReadWhole(dir_.Path() / name); }

    TempDir dir_;
    TempDir scratch_;
};

// Refused: exit status 1, the file named with the reason, the old content
// kept. Root keeps root's rights; nobody may not write root's file.
TEST_F(OutputFileCli, AFileTheUserMayNotWriteStays)
{
    // The runs as nobody work here and write their streams to scratch_.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(scratch_.Path().c_str(), 0777), 0);
    for (const ProtectionCase& c : ProtectionCases()) {
        SCOPED_TRACE(c.What());
        // The streams of the run before may be root's.
        for (const char* stream : {"stdout", "stderr"}) std::filesystem::remove(scratch_.Path() / stream);
        const std::string path = dir_.Write("OUT", "old\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const RunResult r = RunAs(c.asNobody, [&] { return Run({"-o", "OUT", "abc.txt"}); });
        EXPECT_EQ(r.status, c.refused ? 1 : 0);
        EXPECT_EQ(r.err, c.refused ? "kelvash-cli: OUT: Access denied\n" : "");
        EXPECT_EQ(Content("OUT"), c.refused ? "old\n" : kLine);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"OUT", "abc.txt"}));
        ::chmod(path.c_str(), 0644);
        std::filesystem::remove(path);
    }
}

// Where the lines land when -o names a link or a path on a missing folder.
TEST_F(OutputFileCli, LinksAreWrittenThroughAndMissingFoldersAreNotMade)
{
    std::filesystem::create_directory(dir_.Path() / "sub");
    ASSERT_EQ(::symlink("sub/made", (dir_.Path() / "dangling").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/made", (dir_.Path() / "into-nowhere").c_str()), 0);
    struct Case {
        const char* output;
        const char* lands;  // "" when nothing may be written
        const char* error;
    };
    const Case cases[] = {
        {"dangling", "sub/made", ""},
        {"into-nowhere", "", "kelvash-cli: into-nowhere: File not found\n"},
        {"nofolder/OUT", "", "kelvash-cli: nofolder/OUT: File not found\n"},
        {"nofolder/deeper/OUT", "", "kelvash-cli: nofolder/deeper/OUT: File not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const RunResult r = Run({"-o", c.output, "abc.txt"});
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(r.status, *c.error ? 1 : 0);
        if (*c.lands) {
            EXPECT_EQ(Content(c.lands), kLine);
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.Path() / "dangling"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"abc.txt", "dangling", "into-nowhere", "sub"}));
    EXPECT_EQ(Entries("sub"), std::vector<std::string>{"made"});
}

// A termination signal during the save (tests/support/interrupting_save_shim.cpp
// sends it at a known step) ends the program by that signal, and the folder
// holds what it held before: the old file as it was, or no file, and no
// temporary file, whether the file system makes unnamed files or not.
TEST_F(OutputFileCli, ASaveCutShortBySignalLeavesNothingBehind)
{
    struct Case {
        int signal;
        const char* at;
        bool unnamedFiles;
        bool oldFile;
    };
    const Case cases[] = {
        {SIGTERM, "write", true, true},   {SIGINT, "write", true, false},  {SIGTERM, "write", false, true},
        {SIGINT, "write", false, false},  {SIGHUP, "write", false, true},  {SIGTERM, "rename", true, true},
        {SIGINT, "rename", false, true},  {SIGTERM, "rename", false, false},
    };
    // Enough lines that the write is one of some size.
    std::vector<std::string> args{"-o", "OUT"};
    for (int i = 0; i < 2000; ++i) args.push_back("abc.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " at " + c.at + (c.unnamedFiles ? "" : ", no unnamed files") +
                     (c.oldFile ? ", over an old file" : ""));
        if (c.oldFile) dir_.Write("OUT", "old\n");
        std::vector<std::string> env = PreloadEnvironment(INTERRUPTING_SAVE_SHIM);
        env.push_back("KELVASH_INTERRUPT_SIGNAL=" + std::to_string(c.signal));
        env.push_back(std::string("KELVASH_INTERRUPT_AT=") + c.at);
        env.push_back(std::string("KELVASH_NO_UNNAMED_FILES=") + (c.unnamedFiles ? "0" : "1"));
        const RunResult r = Run(args, env);
        EXPECT_EQ(r.signal, c.signal) << r.err;
        if (c.oldFile) {
            EXPECT_EQ(Content("OUT"), "old\n");
            EXPECT_EQ(Entries(), (std::vector<std::string>{"OUT", "abc.txt"}));
        } else {
            EXPECT_EQ(Entries(), std::vector<std::string>{"abc.txt"});
        }
        std::filesystem::remove(dir_.Path() / "OUT");
    }
}

}  // namespace
}  // namespace kelvash::testing
