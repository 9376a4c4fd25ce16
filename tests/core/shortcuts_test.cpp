// Writing and removing shortcut entries: whole or not at all, never outside
// the path asked for; the helper programs run without a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/shortcuts.h"
#include "platform/posix/file_system.h"
#include "platform/posix/run_program.h"
#include "platform/posix/whole_file.h"
#include "support/desktop_entry_reader.h"
#include "support/temp_dir.h"

namespace kelvash {
namespace {

using testing::TempDir;

class ShortcutsTest : public ::testing::Test {
protected:
    DesktopEntry Entry(std::vector<std::string> parameters = {}) const
    {
        return ShortcutEntry("/opt/kelvash/bin/kelvash", parameters, "比べるツール");
    }
    std::string Path(const std::string& name) const { return (dir_.Path() / name).string(); }
    // The user's folders in the test's own folder, none of them made yet.
    posix::UserEnvironment Env() const { return {Path("home"), Path("data"), Path("config"), Path("system")}; }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
    }

    TempDir dir_;
};

TEST_F(ShortcutsTest, EachPlaceGetsItsEntryAndOnlyTheDesktopOneIsExecutable)
{
    for (ShortcutPlace place : {ShortcutPlace::SendTo, ShortcutPlace::Desktop, ShortcutPlace::StartMenu,
                                ShortcutPlace::Startup}) {
        const std::string path = Path("place" + std::to_string(static_cast<int>(place)) + "/kelvash.desktop");
        std::filesystem::create_directory(posix::ParentFolder(path));
        std::string error;
        ASSERT_TRUE(WriteShortcut(path, place, Entry({"-a", "b c"}), Env(), &error)) << error;
        std::string text;
        ASSERT_EQ(posix::ReadWholeFile(path, text), 0);
        const auto keys = testing::EntryKeys(text);
        // Shown, so file managers offer it among the other applications;
        // no file types, so GIO never makes it a type's default.
        EXPECT_EQ(keys.count("NoDisplay"), 0u);
        EXPECT_EQ(keys.count("MimeType"), 0u);
        EXPECT_EQ(keys.at("Categories"), "Utility;");
        const std::vector<std::string> files = {"/x/chosen file"};
        const std::vector<std::string> expected = {"/opt/kelvash/bin/kelvash", "-a", "b c", files[0]};
        EXPECT_EQ(testing::EntryCommand(text, files), expected);
        EXPECT_EQ(keys.at("Path"), "/opt/kelvash/bin");
        EXPECT_EQ(keys.at("Icon"), "kelvash");
        EXPECT_EQ(keys.at("Comment"), "比べるツール");
        EXPECT_EQ((ModeOf(path) & 0111) != 0, place == ShortcutPlace::Desktop);
        testing::ExpectValidEntry(path);
    }
}

TEST_F(ShortcutsTest, AnExistingEntryIsReplacedWhole)
{
    const std::string path = Path("kelvash.desktop");
    posix::WriteFileAtomically(path, std::string(10000, 'Q'));
    ASSERT_TRUE(WriteShortcut(path, ShortcutPlace::StartMenu, Entry(), Env(), nullptr));
    std::string text;
    ASSERT_EQ(posix::ReadWholeFile(path, text), 0);
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(text.find("QQ"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);  // no temporary left
}

TEST_F(ShortcutsTest, APathThatCannotTakeTheEntryFailsAndWritesNothing)
{
    std::filesystem::create_directories(dir_.Path() / "folder.desktop");
    posix::WriteFileAtomically(Path("file"), "plain");
    struct Case {
        std::string path;
        const char* what;
    };
    const Case cases[] = {
        {"", "no place"},
        {"relative/kelvash.desktop", "relative"},
        {Path("folder.desktop"), "a folder"},
        {Path("file/kelvash.desktop"), "below a file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteShortcut(c.path, ShortcutPlace::Desktop, Entry(), Env(), &error))
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists("relative"));
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "folder.desktop"));

    // An entry that cannot be written as text is not written at all.
    std::string error;
    EXPECT_FALSE(WriteShortcut(Path("bad.desktop"), ShortcutPlace::StartMenu, Entry({"\xff"}),
                               Env(), &error));
    EXPECT_FALSE(std::filesystem::exists(Path("bad.desktop")));
}

// The places' own folders are made when missing (a fresh account has no
// autostart folder); a folder the user typed must exist, and a typo leaves
// no folders behind.
TEST_F(ShortcutsTest, OnlyThePlacesOwnFoldersAreMade)
{
    const posix::UserEnvironment env = Env();
    struct Case {
        std::string path;
        bool written;
    };
    const Case cases[] = {
        {ShortcutPath(ShortcutPlace::SendTo, env), true},
        {ShortcutPath(ShortcutPlace::Desktop, env), true},
        {ShortcutPath(ShortcutPlace::StartMenu, env), true},
        {ShortcutPath(ShortcutPlace::Startup, env), true},
        {Path("typo/kelvash.desktop"), false},
        {Path("data/applications/sub/kelvash.desktop"), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(WriteShortcut(c.path, ShortcutPlace::StartMenu, Entry(), env, &error),
                  c.written)
            << c.path;
        EXPECT_EQ(std::filesystem::exists(c.path), c.written) << c.path;
        EXPECT_EQ(error.empty(), c.written) << c.path << ": " << error;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("typo")));
    EXPECT_FALSE(std::filesystem::exists(Path("data/applications/sub")));
}

TEST_F(ShortcutsTest, DeleteRemovesFilesAndLinksButNothingElse)
{
    const std::string file = Path("kelvash-sendto.desktop");
    posix::WriteFileAtomically(file, "[Desktop Entry]\n");
    const std::string dangling = Path("dangling.desktop");
    ASSERT_EQ(::symlink("/nonexistent/target", dangling.c_str()), 0);
    std::filesystem::create_directories(dir_.Path() / "folder.desktop");

    EXPECT_TRUE(ShortcutExists(file));
    EXPECT_TRUE(ShortcutExists(dangling));
    EXPECT_FALSE(ShortcutExists(Path("folder.desktop")));
    EXPECT_FALSE(ShortcutExists(""));

    EXPECT_TRUE(DeleteShortcut(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(DeleteShortcut(dangling));
    EXPECT_FALSE(DeleteShortcut(file));  // already gone
    EXPECT_FALSE(DeleteShortcut(Path("folder.desktop")));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() / "folder.desktop"));
    EXPECT_FALSE(DeleteShortcut(""));
}

TEST_F(ShortcutsTest, TheIconGoesIntoTheUsersIconThemeUnlessTheSystemHasIt)
{
    const std::string system = Path("system");
    const posix::UserEnvironment env{dir_.Path().string(), "", "", system};
    const std::string userIcon = Path(".local/share/icons/hicolor/scalable/apps/kelvash.svg");
    ASSERT_TRUE(InstallProgramIcon(env, "<svg/>"));
    std::string svg;
    EXPECT_EQ(posix::ReadWholeFile(userIcon, svg), 0);
    EXPECT_EQ(svg, "<svg/>");

    std::filesystem::remove(userIcon);
    posix::WriteFileAtomically(system + "/icons/hicolor/scalable/apps/kelvash.svg", "<svg>installed</svg>",
                               {.makeFolders = true});
    EXPECT_TRUE(InstallProgramIcon(env, "<svg/>"));
    EXPECT_FALSE(std::filesystem::exists(userIcon));

    EXPECT_FALSE(InstallProgramIcon({"", "", "", system + "-none"}, "<svg/>"));
}

TEST_F(ShortcutsTest, TheMenuCacheIsToldWhenTheToolExists)
{
    const posix::UserEnvironment env{dir_.Path().string(), "", "", ""};
    RefreshApplicationMenus(env);  // no applications folder: nothing to tell, no failure
    const std::string apps = Path(".local/share/applications");
    ASSERT_TRUE(WriteShortcut(apps + "/kelvash-sendto.desktop", ShortcutPlace::SendTo, Entry(), env, nullptr));
    RefreshApplicationMenus(env);
    if (!posix::RunProgram({"update-desktop-database", "--help"}).started)
        GTEST_SKIP() << "update-desktop-database is not installed";
    std::string cache;
    ASSERT_EQ(posix::ReadWholeFile(apps + "/mimeinfo.cache", cache), 0);
    // The entry names no file types, so it is no type's handler.
    EXPECT_EQ(cache.find("kelvash"), std::string::npos) << cache;
}

// Through GIO, as GNOME's, Cinnamon's, MATE's and Xfce's file managers ask
// it: the Send To entry is offered for every kind of file and folders, is
// no type's default, and starts the program with the names chosen.
TEST_F(ShortcutsTest, GioOffersTheSendToEntryForEveryFileWithoutMakingItADefault)
{
    const std::string recorder = Path("it's $a \"folder\"/rec ord");
    const std::string output = Path("argv");
    posix::WriteFileAtomically(recorder, "#!/bin/sh\nfor a do printf '%s\\0' \"$a\"; done > '" + output + "'\n",
                               {.makeFolders = true, .executable = true});
    const std::string entry = Path("kelvash-sendto.desktop");
    ASSERT_TRUE(WriteShortcut(entry, ShortcutPlace::SendTo, ShortcutEntry(recorder, {}, "c"), Env(), nullptr));
    const std::filesystem::path script =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "scripts" / "open_with_check.py";
    const testing::ToolRun run = testing::RunTool({script.string(), entry, recorder, output}, Path("log"));
    if (!run.available) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    if (run.status == 77) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(RunProgramTest, WordsReachTheProgramAsTheyAreAndFailuresAreTold)
{
    TempDir dir;
    const std::string out = (dir.Path() / "out").string();
    // $x and the semicolon would mean something to a shell; here they are plain words.
    const posix::ProgramRun run = posix::RunProgram({"touch", out + ";$x", out});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(std::filesystem::exists(out + ";$x"));
    EXPECT_TRUE(std::filesystem::exists(out));

    EXPECT_EQ(posix::RunProgram({"false"}).exitStatus, 1);
    const posix::ProgramRun missing = posix::RunProgram({"kelvash-no-such-program"});
    EXPECT_FALSE(missing.started);
    EXPECT_NE(missing.error, 0);
    EXPECT_FALSE(posix::RunProgram({}).started);

    const posix::ProgramRun slow = posix::RunProgram({"sleep", "30"}, 50);
    EXPECT_TRUE(slow.started);
    EXPECT_EQ(slow.exitStatus, -1);  // killed at the time limit
}

}  // namespace
}  // namespace kelvash
