// The shell services a window would use on Windows: the folders of the
// settings dialog, shortcuts written and read back, the registered owner.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/shell/known_folders.h"
#include "platform/win/shell/registered_owner.h"
#include "platform/win/shell/shortcut.h"
#include "platform/win/wide_text.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

// Wine's ntdll exports wine_get_version and the ntdll of Windows does not, so a non-null address
// tells the two apart.
bool UnderWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

bool IsFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(win::Wide(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled
    // out first or a missing path would count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(KnownFolders, EachIsAnAbsoluteFolderOfItsOwn)
{
    // Startup must stay fourth and Start Menu third, because the check after the loop reads them
    // from seen by those positions.
    const std::pair<win::ShellFolder, const char*> folders[] = {
        {win::ShellFolder::SendTo, "SendTo"},
        {win::ShellFolder::Desktop, "Desktop"},
        {win::ShellFolder::StartMenu, "Start Menu"},
        {win::ShellFolder::Startup, "Startup"},
    };
    std::vector<std::string> seen;
    for (const auto& [folder, name] : folders) {
        SCOPED_TRACE(name);
        const std::string path = win::KnownFolderPath(folder);
        // Asserting at least three characters ends the test before substr is taken of a path too
        // short to hold a drive letter, colon and backslash.
        ASSERT_GE(path.size(), 3u);
        // Only a path in the drive-letter form, such as C:\, passes here.
        EXPECT_EQ(path.substr(1, 2), ":\\") << path;
        EXPECT_TRUE(IsFolder(path)) << path;
        // Each path is compared with every earlier one, so two folders that resolve to the same
        // place fail.
        for (const std::string& other : seen) EXPECT_NE(path, other);
        seen.push_back(path);
    }
    // Startup lies in the Start Menu.
    EXPECT_EQ(seen[3].rfind(seen[2], 0), 0u) << seen[3];
}

class Shortcuts : public ::testing::Test {
protected:
    TempDir dir_;
    // Paths in UTF-8 both ways: std::filesystem's narrow strings are in the
    // ANSI code page on Windows.
    std::string In(const std::string& name) const { return win::Utf8((dir_.Path() / win::Wide(name)).wstring()); }
    std::string Folder() const { return win::Utf8(dir_.Path().wstring()); }
    // Going back through Wide lets std::filesystem and ofstream open the UTF-8 name with its wide
    // characters, not through the ANSI code page.
    static std::filesystem::path Native(const std::string& path) { return win::Wide(path); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode writes the bytes exactly as given.
        std::ofstream(Native(In(name)), std::ios::binary) << bytes;
    }
};

TEST_F(Shortcuts, WrittenAndReadBack)
{
    win::Shortcut written;
    // Wine (8.0) keeps a shortcut's target in the ANSI code page only;
    // Windows keeps it whole.
    const std::string program = UnderWine() ? "kelvash.exe" : "ハッシュ.exe";
    written.target = In(program);
    // A real file is written at the target before the shortcut points to it; "MZ" is how a Windows
    // executable's header begins.
    Write(program, "MZ");
    // Quotes, a space and non-ASCII text in one argument string test that all three survive the
    // round trip.
    written.arguments = "--lower \"ファイル 1.txt\"";
    written.workingFolder = Folder();
    written.description = "ファイルのハッシュ値を計算します";
    written.iconPath = written.target;
    written.iconIndex = 1;
    const std::string link = In("Kelvash.lnk");
    // Both calls return 0 on success and nonzero on failure, as FailuresAreReported checks.
    ASSERT_EQ(win::WriteShortcut(link, written), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(Native(link)));

    win::Shortcut read;
    ASSERT_EQ(win::ReadShortcut(link, read), 0);
    EXPECT_EQ(read.target, written.target);
    EXPECT_EQ(read.arguments, written.arguments);
    EXPECT_EQ(read.workingFolder, written.workingFolder);
    EXPECT_EQ(read.description, written.description);
    EXPECT_EQ(read.iconPath, written.iconPath);
    EXPECT_EQ(read.iconIndex, written.iconIndex);
}

TEST_F(Shortcuts, WritingAgainReplacesTheOldShortcut)
{
    const std::string link = In("again.lnk");
    win::Shortcut first;
    first.target = In("first.exe");
    first.arguments = "--one";
    ASSERT_EQ(win::WriteShortcut(link, first), 0);
    win::Shortcut second;
    second.target = In("second.exe");
    ASSERT_EQ(win::WriteShortcut(link, second), 0);
    win::Shortcut read;
    ASSERT_EQ(win::ReadShortcut(link, read), 0);
    EXPECT_EQ(read.target, second.target);
    // second never sets arguments, so an empty result shows that nothing of first is kept in the
    // rewritten file.
    EXPECT_EQ(read.arguments, "");
}

TEST_F(Shortcuts, FailuresAreReported)
{
    win::Shortcut s;
    s.target = In("x.exe");
    // The folder does not exist, so the write has to fail rather than create it.
    EXPECT_NE(win::WriteShortcut(In("missing folder\\x.lnk"), s), 0);
    win::Shortcut read;
    EXPECT_NE(win::ReadShortcut(In("absent.lnk"), read), 0);
    // A file with a .lnk name but plain-text content must be refused by ReadShortcut.
    Write("not a link.lnk", "plain text");
    EXPECT_NE(win::ReadShortcut(In("not a link.lnk"), read), 0);
}

// The registry's texts: the test writes a key of its own under HKCU.
TEST(Registry, TextValuesAndWhatIsMissing)
{
    // The process id in the key's name keeps test runs at the same time from sharing or deleting
    // each other's key.
    const std::string key = "Software\\KelvashTest" + std::to_string(::GetCurrentProcessId());
    HKEY hkey = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, win::Wide(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &hkey, nullptr),
              ERROR_SUCCESS);
    // The byte count passed with this value includes the terminating null: (size + 1) wide
    // characters.
    const std::wstring owner = win::Wide("山田 太郎");
    ::RegSetValueExW(hkey, L"Owner", 0, REG_SZ, reinterpret_cast<const BYTE*>(owner.c_str()),
                     static_cast<DWORD>((owner.size() + 1) * sizeof(wchar_t)));
    // A REG_DWORD gives RegistryText a value that is not text, which it answers with an empty
    // string.
    const DWORD number = 7;
    ::RegSetValueExW(hkey, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    ::RegCloseKey(hkey);

    EXPECT_EQ(win::RegistryText(HKEY_CURRENT_USER, key, "Owner"), "山田 太郎");
    EXPECT_EQ(win::RegistryText(HKEY_CURRENT_USER, key, "Missing"), "");
    EXPECT_EQ(win::RegistryText(HKEY_CURRENT_USER, key, "Number"), "");
    // A subkey that does not exist also yields an empty string, not a failure.
    EXPECT_EQ(win::RegistryText(HKEY_CURRENT_USER, key + "\\none", "Owner"), "");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, win::Wide(key).c_str());

    // Wine registers no owner; Windows does. Either way a text, never a failure.
    const std::string registered = win::RegisteredOwner();
    // A null inside the text would mean the value's terminating null was copied into the string.
    EXPECT_EQ(registered.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace kelvash::testing
