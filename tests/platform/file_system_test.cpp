// The file system queries on both systems, and the traps the Windows C
// run-time sets: 32-bit sizes, inode 0 for every file, rename that does not
// replace, text mode, reads that stay at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/program_location.h"
#include "platform/whole_file.h"
#include "platform_test_support.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvash::testing {
namespace {

using namespace std::string_literals;
using platform::EntryKind;

// A five-byte file, an empty folder and a missing name are stated in turn. A folder reports size
// 0, and a missing path reports kind Missing with a nonzero error instead of failing the call.
TEST(StatPath, KindsSizesAndIdentity)
{
    TempDir dir;
    const std::string file = Under(dir, "a.bin");
    WriteBytes(file, "12345");
    const std::string folder = Under(dir, "sub");
    std::filesystem::create_directory(NativeOf(folder));

    const platform::PathStatus f = platform::StatPath(file);
    EXPECT_EQ(f.kind, EntryKind::File);
    EXPECT_EQ(f.size, 5u);
    const platform::PathStatus d = platform::StatPath(folder);
    EXPECT_EQ(d.kind, EntryKind::Folder);
    EXPECT_EQ(d.size, 0u);
    const platform::PathStatus missing = platform::StatPath(Under(dir, "missing"));
    EXPECT_EQ(missing.kind, EntryKind::Missing);
    EXPECT_NE(missing.error, 0);

    // Identity: the same file by two names is one, two files are two (an
    // inode of 0 for every file made every folder look like its parent).
    const std::string sameFile = Utf8Of(dir.Path()) + kSeparator + "sub" + kSeparator + ".." + kSeparator + "a.bin";
    // The path goes into sub and back out with "..", so it is a second spelling of a.bin. Equal
    // device and inode show that identity comes from the file, not from the text of the path.
    const platform::PathStatus again = platform::StatPath(sameFile);
    EXPECT_EQ(again.device, f.device);
    EXPECT_EQ(again.inode, f.inode);
    // The folder and the file must differ, and the file's inode must be nonzero. A constant 0 for
    // every file would fail both checks.
    EXPECT_NE(d.inode, f.inode);
    EXPECT_NE(f.inode, 0u);
}

// A size past 4 GiB is a 64-bit size (a sparse file: no disk is used where
// holes are kept).
TEST(StatPath, SizePastFourGiB)
{
    TempDir dir;
    const std::string file = Under(dir, "large");
    WriteBytes(file, "");
    // 5 GiB + 7 is 5368709127 bytes. Cut to 32 bits it would read 1073741831, so a truncated size
    // cannot pass by chance.
    const uint64_t size = (uint64_t{5} << 30) + 7;
    std::error_code ec;
    std::filesystem::resize_file(NativeOf(file), size, ec);
    // The error_code overload does not throw, so a file system that refuses the sparse size skips
    // the test rather than failing it.
    if (ec) GTEST_SKIP() << "no room for a sparse file: " << ec.message();
    EXPECT_EQ(platform::StatPath(file).size, size);
    uint64_t opened = 0;
    // The opener reports the file's size through its second argument, and it must match StatPath's
    // 64-bit size.
    const platform::FileHandle h = platform::OpenFileForReading(file, &opened);
    ASSERT_NE(h, platform::kNoFile);
    EXPECT_EQ(opened, size);
    platform::CloseFile(h);
}

TEST(ParentFolder, OfEachKindOfPath)
{
    struct Case {
        const char* path;
        const char* parent;
    };
    // A bare name has parent ".", and "/" is its own parent. Off Windows a backslash is an
    // ordinary character, so "a\\b" is one name under ".". On Windows a drive root, a
    // drive-relative "C:a" and a UNC share root each keep their root form.
    const Case cases[] = {
        {"a", "."},         {"a/b", "a"},         {"/a", "/"},
#ifdef _WIN32
        {"C:\\", "C:\\"},   {"C:\\a", "C:\\"},    {"C:\\a\\b", "C:\\a"}, {"C:/a/b", "C:/a"},
        {"C:a", "C:"},      {"a\\b", "a"},        {"\\\\server\\share\\a", "\\\\server\\share\\"},
        {"\\\\server\\share\\a\\b", "\\\\server\\share\\a"},
#else
        {"/a/b", "/a"},     {"a\\b", "."},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ParentFolder(c.path), c.parent) << c.path;
}

// Names are sorted so the checks do not depend on the order ReadFolder returns entries.
std::vector<std::string> Names(const platform::FolderListing& listing)
{
    std::vector<std::string> names;
    for (const auto& e : listing.entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReadFolder, FilesAndFoldersWithTheirKinds)
{
    TempDir dir;
    WriteBytes(Under(dir, "f.txt"), "x");
    WriteBytes(Under(dir, "ファイル.txt"), "y");
    std::filesystem::create_directory(NativeOf(Under(dir, "sub")));
    platform::FolderListing listing;
    ASSERT_TRUE(platform::ReadFolder(Utf8Of(dir.Path()), true, listing));
    EXPECT_EQ(listing.error, 0);
    // The sort is bytewise on UTF-8, and the Japanese name's lead byte is above every ASCII byte,
    // so it comes last.
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"f.txt", "sub", "ファイル.txt"}));
    for (const auto& e : listing.entries) {
        EXPECT_EQ(e.kind, e.name == "sub" ? EntryKind::Folder : EntryKind::File) << e.name;
        EXPECT_FALSE(e.isLink) << e.name;
    }
    // The listing carries the device and inode of the folder it read, and these must equal a
    // direct stat of that folder.
    const platform::PathStatus self = platform::StatPath(Utf8Of(dir.Path()));
    EXPECT_EQ(listing.device, self.device);
    EXPECT_EQ(listing.inode, self.inode);

    platform::FolderListing none;
    // Both a missing path and a path naming a file fail with a nonzero error in the listing. The
    // same listing object is reused for both calls.
    EXPECT_FALSE(platform::ReadFolder(Under(dir, "missing"), true, none));
    EXPECT_NE(none.error, 0);
    EXPECT_FALSE(platform::ReadFolder(Under(dir, "f.txt"), true, none));
    EXPECT_NE(none.error, 0);
}

#ifdef _WIN32
// The attributes are set through Win32 after writing. The listing then keeps only the entry with
// neither the hidden nor the system attribute.
TEST(ReadFolder, HiddenAndSystemEntriesAreLeftOut)
{
    TempDir dir;
    for (const char* name : {"shown", "hidden", "system"}) WriteBytes(Under(dir, name), "x");
    ::SetFileAttributesW(win::Wide(Under(dir, "hidden")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW(win::Wide(Under(dir, "system")).c_str(), FILE_ATTRIBUTE_SYSTEM);
    platform::FolderListing listing;
    ASSERT_TRUE(platform::ReadFolder(Utf8Of(dir.Path()), true, listing));
    EXPECT_EQ(Names(listing), std::vector<std::string>{"shown"});
}

// Past MAX_PATH (260) every call takes the \\?\ form of the path.
TEST(LongPaths, WrittenListedAndReadPastMaxPath)
{
    // Four 100-character components plus "\\f.txt" put the path past 260 characters. The ASSERT_GT
    // guards that, so the writing, stat, listing and reading below really go past the limit.
    TempDir dir;
    std::string folder = Utf8Of(dir.Path());
    for (int i = 0; i < 4; ++i) folder += "\\" + std::string(100, static_cast<char>('a' + i));
    const std::string file = folder + "\\f.txt";
    ASSERT_GT(file.size(), size_t{MAX_PATH});
    ASSERT_EQ(platform::WriteFileAtomically(file, "abc", {.makeFolders = true}), 0);
    const platform::PathStatus s = platform::StatPath(file);
    EXPECT_EQ(s.kind, EntryKind::File);
    EXPECT_EQ(s.size, 3u);
    platform::FolderListing listing;
    ASSERT_TRUE(platform::ReadFolder(folder, true, listing));
    EXPECT_EQ(Names(listing), std::vector<std::string>{"f.txt"});
    std::string read;
    ASSERT_EQ(platform::ReadWholeFile(file, read), 0);
    EXPECT_EQ(read, "abc");
}

// A drive root is a folder whose parent is itself, listed like any other.
TEST(ReadFolder, DriveRoot)
{
    // The test assumes a C: drive exists and is listable.
    const std::string root = "C:\\";
    EXPECT_EQ(platform::StatPath(root).kind, EntryKind::Folder);
    platform::FolderListing listing;
    ASSERT_TRUE(platform::ReadFolder(root, true, listing));
    EXPECT_FALSE(listing.entries.empty());
    // The listing of a root holds real entries only, never the "." or ".." names.
    for (const auto& e : listing.entries) EXPECT_TRUE(e.name != "." && e.name != "..");
}
#endif

TEST(WriteFileAtomically, WritesWholeReplacesAndKeepsBytes)
{
    TempDir dir;
    // Neither "new" nor "deeper" exists yet, so the first write must create both folders.
    const std::string path = Utf8Of(dir.Path()) + kSeparator + "new" + kSeparator + "deeper" + kSeparator + "s.ini";
    // Line ends stay as given: never \r\n for \n.
    const std::string first = "a\nb\r\nc\x1A\0d"s;
    // The content mixes \n, \r\n, a 0x1A byte and a NUL, and the s suffix keeps the bytes after
    // the NUL. An equal read-back shows no text-mode change on either side.
    ASSERT_EQ(platform::WriteFileAtomically(path, first, {.makeFolders = true}), 0);
    std::string read;
    ASSERT_EQ(platform::ReadWholeFile(path, read), 0);
    EXPECT_EQ(read, first);
    // A second write replaces the file (rename does not, on Windows).
    ASSERT_EQ(platform::WriteFileAtomically(path, "second"), 0);
    ASSERT_EQ(platform::ReadWholeFile(path, read), 0);
    EXPECT_EQ(read, "second");
    // Nothing else left behind.
    std::vector<std::string> left;
    // Only s.ini may remain after two writes, so no temporary file from either write is left in
    // the folder.
    for (const auto& e : std::filesystem::directory_iterator(NativeOf(platform::ParentFolder(path))))
        left.push_back(Utf8Of(e.path().filename()));
    EXPECT_EQ(left, std::vector<std::string>{"s.ini"});
}

TEST(WriteFileAtomically, AFolderStaysAndIsReported)
{
    TempDir dir;
    const std::string folder = Under(dir, "sub");
    std::filesystem::create_directory(NativeOf(folder));
    // A write aimed at an existing folder returns FolderError() and leaves the folder in place.
    EXPECT_EQ(platform::WriteFileAtomically(folder, "x"), platform::FolderError());
    EXPECT_EQ(platform::StatPath(folder).kind, EntryKind::Folder);
    std::string read;
    EXPECT_NE(platform::ReadWholeFile(Under(dir, "missing"), read), 0);
}

// A read after the end finds what was appended since (the C run-time's
// _read stays at the end).
TEST(ReadFile, AppendedBytesAreReadAfterTheEnd)
{
    TempDir dir;
    const std::string path = Under(dir, "grows");
    WriteBytes(path, "abc");
    const platform::FileHandle h = platform::OpenFileForReading(path, nullptr);
    ASSERT_NE(h, platform::kNoFile);
    char buffer[16];
    // The first read takes all three bytes and the next returns 0 at the end. After bytes are
    // appended through a separate stream, the same handle reads the two new bytes.
    EXPECT_EQ(platform::ReadFile(h, buffer, sizeof buffer), 3);
    EXPECT_EQ(platform::ReadFile(h, buffer, sizeof buffer), 0);
    std::ofstream(NativeOf(path), std::ios::app | std::ios::binary) << "de";
    EXPECT_EQ(platform::ReadFile(h, buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "de");
    // The file now holds "abcde", and a positioned read from offset 1 returns the four bytes from
    // there to the end.
    EXPECT_EQ(platform::ReadFileAt(h, buffer, sizeof buffer, 1), 4);
    EXPECT_EQ(std::string(buffer, 4), "bcde");
    platform::CloseFile(h);
}

TEST(ProgramLocation, TheProgramAndItsShortPath)
{
    const std::string program = platform::ProgramFilePath();
    EXPECT_EQ(platform::StatPath(program).kind, EntryKind::File) << program;
    // The path must name an existing file and contain the test program's name, "platform_tests".
    EXPECT_NE(program.find("platform_tests"), std::string::npos) << program;
    const std::string shortPath = platform::ShortPath(program);
    // The short form must reach the same file, shown by an equal inode. For a missing path
    // ShortPath returns an empty string.
    EXPECT_EQ(platform::StatPath(shortPath).inode, platform::StatPath(program).inode) << shortPath;
    TempDir dir;
    EXPECT_EQ(platform::ShortPath(Under(dir, "missing")), "");
}

#ifdef _WIN32
TEST(ProgramLocation, SettingsBesideTheProgramElseInAppData)
{
    TempDir dir;
    const std::string program = Under(dir, "kelvash.exe");
    const std::string beside = Under(dir, "kelvash.ini");
    const std::string appData = "C:\\Users\\u\\AppData\\Roaming";
    // With true the settings sit beside the program. With false they go under Kelvash in the given
    // AppData folder, falling back beside the program when AppData is empty.
    EXPECT_EQ(platform::WindowsSettingsFile(program, true, appData), beside);
    EXPECT_EQ(platform::WindowsSettingsFile(program, false, appData), appData + "\\Kelvash\\kelvash.ini");
    EXPECT_EQ(platform::WindowsSettingsFile(program, false, ""), beside);
    WriteBytes(beside, "[x]\n");
    // Once kelvash.ini exists beside the program, it is chosen even when false is passed.
    EXPECT_EQ(platform::WindowsSettingsFile(program, false, appData), beside);
}
#endif

}  // namespace
}  // namespace kelvash::testing
