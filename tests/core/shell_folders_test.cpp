// Where the shortcuts go: the XDG base folders, the desktop folder of
// user-dirs.dirs, and the four places built on them.
#include <gtest/gtest.h>

#include "core/shortcuts.h"
#include "platform/posix/shell_folders.h"
#include "support/temp_dir.h"

namespace kelvash {
namespace {

using posix::UserEnvironment;
using testing::TempDir;

// XdgBaseFolder takes the variable only when it is absolute, and drops any trailing slash.
// Otherwise it joins home with the default, so home "/" gives "/.local/share". With an empty home
// the result is empty rather than a path at the root.
TEST(ShellFoldersTest, BaseFoldersTakeAnAbsoluteVariableElseTheHomeDefault)
{
    struct Case {
        const char* value;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data"},
        {"/xdg/data/", "/home/u", "/xdg/data"},
        {"", "/home/u", "/home/u/.local/share"},
        {"relative/data", "/home/u", "/home/u/.local/share"},  // the rules ignore it
        {"", "/home/u/", "/home/u/.local/share"},
        {"", "/", "/.local/share"},
        {"", "", ""},
        {"relative", "", ""},
        {"/xdg", "", "/xdg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(posix::XdgBaseFolder(c.value, c.home, ".local/share"), c.expected) << c.value << " " << c.home;
}

TEST(ShellFoldersTest, UserDirsLinesAreReadAsTheShellWouldAndBadOnesIgnored)
{
    struct Case {
        const char* file;
        const char* expected;
    };
    // The value must be in double quotes, and $HOME expands only when a slash or the closing quote
    // follows it, so "$HOMEX" is rejected. Backslash escapes a quote or a dollar sign. A later
    // valid line replaces an earlier one, while a later bad line leaves the earlier value in
    // place.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n", "/home/u/デスクトップ"},
        {"# comment\n  XDG_DESKTOP_DIR = \"/srv/desk/\"  \r\n", "/srv/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/u"},
        {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\" \\$1\"\n", "/home/u/My \"Desk\" $1"},
        {"XDG_DESKTOP_DIR=\"relative/desk\"\n", ""},
        {"XDG_DESKTOP_DIR=\"$HOMEX/desk\"\n", ""},
        {"XDG_DESKTOP_DIR=$HOME/unquoted\n", ""},
        {"XDG_DESKTOP_DIR=\"/open\n", ""},
        {"XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", ""},
        {"XDG_DESKTOP_DIRECTORY=\"/x\"\n", ""},
        {"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"\n", "/second"},
        {"XDG_DESKTOP_DIR=\"/kept\"\nXDG_DESKTOP_DIR=\"bad\"\n", "/kept"},
        {"", ""},
    };
    // The key is built from the name given, so "DESKTOP" matches XDG_DESKTOP_DIR only, not
    // XDG_DESKTOP_DIRECTORY.
    for (const Case& c : cases) EXPECT_EQ(posix::UserDirFromText(c.file, "DESKTOP", "/home/u"), c.expected) << c.file;
}

TEST(ShellFoldersTest, TheFourPlacesFollowTheEnvironment)
{
    TempDir dir;
    const std::string home = dir.Path().string();
    // The fields are home, the data and config base values, and the data-dirs list; the data-dirs
    // list is empty here.
    UserEnvironment env{home, home + "/data", home + "/config", ""};
    std::filesystem::create_directories(dir.Path() / "config");
    // user-dirs.dirs is read from the config folder given in env, so the desktop place follows it.
    std::ofstream(dir.Path() / "config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n";

    EXPECT_EQ(ShortcutPath(ShortcutPlace::SendTo, env), home + "/data/applications/kelvash-sendto.desktop");
    EXPECT_EQ(ShortcutPath(ShortcutPlace::Desktop, env), home + "/デスクトップ/kelvash.desktop");
    // Its own name: the installed kelvash.desktop must not be hidden by it.
    EXPECT_EQ(ShortcutPath(ShortcutPlace::StartMenu, env), home + "/data/applications/kelvash-launcher.desktop");
    EXPECT_EQ(ShortcutPath(ShortcutPlace::Startup, env), home + "/config/autostart/kelvash.desktop");

    // Defaults: no variables, no user-dirs.dirs.
    env = {home, "", "", ""};
    EXPECT_EQ(ShortcutPath(ShortcutPlace::SendTo, env), home + "/.local/share/applications/kelvash-sendto.desktop");
    EXPECT_EQ(ShortcutPath(ShortcutPlace::Desktop, env), home + "/Desktop/kelvash.desktop");
    EXPECT_EQ(ShortcutPath(ShortcutPlace::Startup, env), home + "/.config/autostart/kelvash.desktop");

    // Nothing known: every place is the empty text, never a path at the root.
    env = {"", "", "", ""};
    // Items from -1 to 4 reach every place, including the ones outside the list, and all must be
    // empty without a home.
    for (int item = -1; item <= 4; ++item) EXPECT_EQ(ShortcutPath(ShortcutPlaceOf(item), env), "") << item;
}

TEST(ShellFoldersTest, DataDirsKeepTheAbsoluteEntriesElseTheDefault)
{
    // DataDirs reads the fourth field of the environment.
    auto dirs = [](const char* value) { return posix::DataDirs({"/home/u", "", "", value}); };
    using Dirs = std::vector<std::string>;
    EXPECT_EQ(dirs(""), (Dirs{"/usr/local/share", "/usr/share"}));
    // Trailing slashes are dropped, and relative and empty entries are skipped; the defaults apply
    // only when nothing absolute is left.
    EXPECT_EQ(dirs("/a:/b/:relative::/c"), (Dirs{"/a", "/b", "/c"}));
    EXPECT_EQ(dirs("relative"), (Dirs{"/usr/local/share", "/usr/share"}));
}

// Item 0 and any item outside 1 to 3 give SendTo.
TEST(ShellFoldersTest, ItemsOutsideTheListMeanSendTo)
{
    EXPECT_EQ(ShortcutPlaceOf(-1), ShortcutPlace::SendTo);
    EXPECT_EQ(ShortcutPlaceOf(0), ShortcutPlace::SendTo);
    EXPECT_EQ(ShortcutPlaceOf(1), ShortcutPlace::Desktop);
    EXPECT_EQ(ShortcutPlaceOf(2), ShortcutPlace::StartMenu);
    EXPECT_EQ(ShortcutPlaceOf(3), ShortcutPlace::Startup);
    EXPECT_EQ(ShortcutPlaceOf(4), ShortcutPlace::SendTo);
}

}  // namespace
}  // namespace kelvash
