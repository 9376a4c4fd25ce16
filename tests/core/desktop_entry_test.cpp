// Desktop entries: the Exec line must give the program exactly the words it
// was made with, whatever they hold, and the file must pass the validator.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/desktop_entry.h"
#include "platform/posix/whole_file.h"
#include "support/desktop_entry_reader.h"
#include "support/temp_dir.h"

namespace kelvash {
namespace {

using testing::EntryCommand;
using testing::EntryKeys;
using testing::TempDir;
using testing::ValidationProblems;
using Words = std::vector<std::string>;

// Words that need every rule: blanks, both quotes, $, backslashes, %, field
// code look-alikes, shell characters, an empty word, tab and line feed,
// a leading blank, non-ASCII text.
const std::vector<Words> kParameterCases = {
    {},
    {"plain", "-x", "--name=value"},
    {"two words", " leading blank", "trailing blank "},
    {"say \"hi\"", "it's", "'single'"},
    {"$HOME", "${PATH}", "$(rm -rf x)", "`id`"},
    {"back\\slash", "\\", "\\\\server\\share", "ends\\"},
    {"50%", "%F", "%%", "%u", "100% \"sure\""},
    {"a;b", "a|b", "a&b", "<in", ">out", "~", "*.txt", "?", "#hash", "(x)"},
    {""},
    {"tab\there", "line\nfeed", "cr\rhere"},
    {"ファイル名.txt", "データ フォルダ"},
};

Words Joined(const std::string& program, const Words& args, const Words& files = {})
{
    Words all{program};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), files.begin(), files.end());
    return all;
}

// The other tests validate every entry they write when the tool is there.
TEST(DesktopEntryTest, ValidatorIsInstalled)
{
    TempDir dir;
    const std::string path = (dir.Path() / "probe.desktop").string();
    ASSERT_EQ(posix::WriteFileAtomically(path, "[Desktop Entry]\nType=Application\nName=P\nExec=/bin/true\n"), 0);
    const auto problems = ValidationProblems(path);
    if (!problems) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils): entries not validated";
    EXPECT_EQ(*problems, "");
}

TEST(DesktopEntryTest, ExecGivesBackTheWordsThroughOurParserAndPassesTheValidator)
{
    TempDir dir;
    int n = 0;
    for (const Words& args : kParameterCases) {
        DesktopEntry e;
        e.name = "Kelvash";
        e.comment = "比べるツール";
        e.command = Joined("/opt/My Apps/kel$vash", args);
        e.workingFolder = "/opt/My Apps";
        e.icon = "kelvash";
        const std::optional<std::string> text = DesktopEntryText(e);
        ASSERT_TRUE(text);
        EXPECT_EQ(EntryCommand(*text), e.command) << *text;

        const std::string path = (dir.Path() / ("case" + std::to_string(n++) + ".desktop")).string();
        ASSERT_EQ(posix::WriteFileAtomically(path, *text), 0);
        testing::ExpectValidEntry(path, *text);
    }
}

TEST(DesktopEntryTest, FilesFollowTheParametersAndTheSendToKeysAreWritten)
{
    DesktopEntry e;
    e.name = "Kelvash";
    e.command = {"/usr/bin/kelvash", "-a", "50%"};
    e.withFiles = true;
    e.noDisplay = true;
    e.mimeTypes = {"application/octet-stream", "inode/directory"};
    const std::string text = DesktopEntryText(e).value();
    const Words files = {"/home/u/a b.txt", "/home/u/$x"};
    EXPECT_EQ(EntryCommand(text, files), Joined("/usr/bin/kelvash", {"-a", "50%"}, files));
    const auto keys = EntryKeys(text);
    EXPECT_EQ(keys.at("NoDisplay"), "true");
    EXPECT_EQ(keys.at("MimeType"), "application/octet-stream;inode/directory;");
    EXPECT_EQ(keys.at("Type"), "Application");
    EXPECT_EQ(keys.count("Comment"), 0u);  // none given, none written

    TempDir dir;
    const std::string path = (dir.Path() / "sendto.desktop").string();
    ASSERT_EQ(posix::WriteFileAtomically(path, text), 0);
    testing::ExpectValidEntry(path);
}

TEST(DesktopEntryTest, ValuesThatCannotBeWrittenAreRefusedWithAReason)
{
    struct Case {
        const char* what;
        DesktopEntry entry;
    };
    auto entry = [](Words command, std::string name = "Kelvash") {
        DesktopEntry e;
        e.name = std::move(name);
        e.command = std::move(command);
        return e;
    };
    const Case cases[] = {
        {"no program", entry({})},
        {"relative program", entry({"kelvash"})},
        {"no name", entry({"/usr/bin/kelvash"}, "")},
        {"not UTF-8", entry({"/usr/bin/kelvash", "caf\xe9"})},
        {"program not UTF-8", entry({"/usr/bin/k\xff"})},
        {"control character", entry({"/usr/bin/kelvash", "bell\a"})},
        {"NUL", entry({"/usr/bin/kelvash", std::string("a\0b", 3)})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DesktopEntryText(c.entry, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// The same words through a real launcher: gio launch starts the entry,
// whose program records the words it received.
TEST(DesktopEntryTest, GioLaunchGivesTheProgramTheWords)
{
    TempDir dir;
    const std::string out = (dir.Path() / "received").string();
    const std::string path = (dir.Path() / "record.desktop").string();
    for (const Words& args : kParameterCases) {
        std::filesystem::remove(out);
        DesktopEntry e;
        e.name = "Record";
        // sh -c SCRIPT OUT args...: the script itself needs the quoting too.
        // It renames the record into place, so it is never read half written.
        const std::string script = "for a; do printf '%s\\0' \"$a\"; done > \"$0.part\" && mv \"$0.part\" \"$0\"";
        e.command = Joined("/bin/sh", Joined("-c", Joined(script, Joined(out, args))));
        ASSERT_EQ(posix::WriteFileAtomically(path, DesktopEntryText(e).value()), 0);
        const testing::ToolRun run = testing::RunTool({"gio", "launch", path}, dir.Path() / "gio.log");
        if (!run.available || run.status != 0) GTEST_SKIP() << "gio launch cannot be used here: " << run.output;
        std::string received;
        for (int i = 0; i < 500 && posix::ReadWholeFile(out, received) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Words words;
        for (size_t start = 0, end; (end = received.find('\0', start)) != std::string::npos; start = end + 1)
            words.push_back(received.substr(start, end - start));
        EXPECT_EQ(words, args);
    }
}

}  // namespace
}  // namespace kelvash
