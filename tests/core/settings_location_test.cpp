/*
 * Tests the posix rules for where the settings file lives. The file name comes from the program's
 * file name with its last extension replaced by ".ini". LocateSettingsFile keeps the file beside
 * the program or puts it under XDG_CONFIG_HOME, or under home/.config when that variable is empty
 * or relative. SettingsBesideProgram decides between the two from a ProgramFolderFacts record and
 * a user id, and FactsAbout fills that record from the file system. LocateWithoutWriteAccess runs
 * LocateSettingsFile in a forked child under uid 65534, so a root test run still sees the folders
 * as an ordinary user would.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "core_test_files.h"
#include "platform/posix/settings_location.h"

namespace kelvash {
namespace {

TEST(SettingsLocation, NameFollowsTheProgramFile)
{
    const struct {
        const char* program;
        const char* ini;
    } cases[] = {
        {"/opt/k/kelvash", "kelvash.ini"},
        {"/opt/k/kelvash.bin", "kelvash.ini"},
        {"/opt/k/my.kelvash.exe", "my.kelvash.ini"},
        {"/opt/k.d/kelvash", "kelvash.ini"},   // a dot in a folder is no extension
        {"/opt/k/.kelvash", ".kelvash.ini"},   // a hidden name keeps its dot
        {"kelvash-renamed", "kelvash-renamed.ini"},
    };
    // Only a dot in the last path part, and not at its start, begins an extension; a name without
    // one just gets ".ini" added.
    for (const auto& c : cases) EXPECT_EQ(posix::SettingsFileNameFor(c.program), c.ini) << c.program;
}

TEST(SettingsLocation, BesideTheProgramOrInTheConfigurationFolder)
{
    testing::TempTree tree;
    tree.MakeFolder("bin");
    tree.Write("readonly", "a file, so nothing can be made below it");
    const std::string writable = tree.Path("bin/kelvash");
    // Not writable even for root: its folder is a file.
    const std::string installed = tree.Path("readonly/kelvash");

    // Relative and empty XDG values fall back to home/.config. A program named other.bin in the
    // read-only place gets "/xdg/kelvash/other.ini".
    const struct {
        std::string program;
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {writable, "/xdg", "/home/u", tree.Path("bin/kelvash.ini")},
        {installed, "/xdg", "/home/u", "/xdg/kelvash/kelvash.ini"},
        {installed, nullptr, "/home/u", "/home/u/.config/kelvash/kelvash.ini"},
        {installed, "", "/home/u", "/home/u/.config/kelvash/kelvash.ini"},
        {installed, "relative/xdg", "/home/u", "/home/u/.config/kelvash/kelvash.ini"},
        {tree.Path("readonly/other.bin"), "/xdg", "/home/u", "/xdg/kelvash/other.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(posix::LocateSettingsFile(c.program, c.xdg, c.home), c.expected) << c.program;
    }
}

// LocateSettingsFile as a user who cannot write a folder of root's, in a
// child process (root can write any folder).
std::string LocateWithoutWriteAccess(const std::string& program)
{
    // The child writes the path it found into this pipe, and the parent reads it.
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        // Only root drops its rights. setgid must come before setuid, because once the uid is no
        // longer root the group can no longer be changed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(1);
        const std::string found = posix::LocateSettingsFile(program, "/xdg", "/home/u");
        // The exit status tells the parent whether every byte of the path went through the pipe.
        const ssize_t n = ::write(out[1], found.data(), found.size());
        ::_exit(n == static_cast<ssize_t>(found.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string found;
    char buf[256];
    // The loop reads until end of file. That comes only when the child exits, since the parent
    // closed its own write end first.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) found.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that could not drop its rights or write its answer gives "child failed", so the
    // comparison fails instead of using a partial path.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? found : "child failed";
}

TEST(SettingsLocation, AnExistingFileBesideTheProgramWins)
{
    testing::TempTree tree;
    ::chmod(tree.Root().c_str(), 0755);
    tree.MakeFolder("portable");
    tree.MakeFolder("installed");
    // The empty settings file beside the portable program decides the case, even though neither
    // folder is writable after the chmod to 0555.
    const std::string portable = tree.Write("portable/kelvash.ini", "");
    ::chmod(tree.Path("portable").c_str(), 0555);
    ::chmod(tree.Path("installed").c_str(), 0555);

    EXPECT_EQ(LocateWithoutWriteAccess(tree.Path("portable/kelvash")), portable);
    EXPECT_EQ(LocateWithoutWriteAccess(tree.Path("installed/kelvash")), "/xdg/kelvash/kelvash.ini");
    ::chmod(tree.Path("portable").c_str(), 0755);
}

// The rule over the facts, for root and for an ordinary user (uid 1000).
TEST(SettingsLocation, InstalledProgramsKeepSettingsInTheConfigurationFolder)
{
    constexpr uid_t root = 0;
    constexpr uid_t user = 1000;
    // facts holds the folder, whether a settings file already exists there, whether the folder is
    // writable, and the folder's owner, in that order.
    const struct {
        const char* what;
        posix::ProgramFolderFacts facts;
        uid_t runAs;
        bool beside;
    } cases[] = {
        {"own build folder", {"/home/u/src/kelvash/build/app", false, true, user}, user, true},
        {"root's build folder", {"/root/kelvash/build/app", false, true, root}, root, true},
        {"root's checkout outside home", {"/work/kelvash/build/app", false, true, root}, root, true},
        {"package, root", {"/usr/bin", false, true, root}, root, false},
        {"package, user", {"/usr/bin", false, false, root}, user, false},
        {"cmake --install, root", {"/usr/local/bin", false, true, root}, root, false},
        {"/usr/local the user owns", {"/usr/local/bin", false, true, user}, user, false},
        {"/opt, root", {"/opt/kelvash/bin", false, true, root}, root, false},
        {"/opt folder the user owns", {"/opt/kelvash", false, true, user}, user, false},
        {"merged /bin, root", {"/bin", false, true, root}, root, false},
        {"/usr itself", {"/usr", false, true, root}, root, false},
        {"another user's folder, writable", {"/home/v/kelvash", false, true, 1001}, user, false},
        {"the user's build run by root", {"/home/u/build/app", false, true, user}, root, false},
        {"own folder made read-only", {"/home/u/ro", false, false, user}, user, false},
        {"not a system prefix: /usr2", {"/usr2/bin", false, true, root}, root, true},
        {"not a system prefix: /optical", {"/optical", false, true, root}, root, true},
        {"existing file in /usr/bin, root", {"/usr/bin", true, true, root}, root, true},
        {"existing file in /usr/bin, user", {"/usr/bin", true, false, root}, user, true},
        {"existing file, read-only own folder", {"/home/u/ro", true, false, user}, user, true},
        {"existing file, another user's folder", {"/home/v/kelvash", true, false, 1001}, user, true},
    };
    // c.what names the row that fails.
    for (const auto& c : cases) {
        EXPECT_EQ(posix::SettingsBesideProgram(c.facts, c.runAs), c.beside) << c.what;
    }
}

TEST(SettingsLocation, FactsComeFromTheFileSystem)
{
    testing::TempTree tree;
    tree.MakeFolder("bin");
    posix::ProgramFolderFacts facts = posix::FactsAbout(tree.Path("bin/kelvash"));
    EXPECT_EQ(facts.folder, tree.Path("bin"));
    EXPECT_EQ(facts.folderOwner, ::geteuid());
    EXPECT_TRUE(facts.folderWritable);
    EXPECT_FALSE(facts.settingsFileExists);

    tree.Write("bin/kelvash.ini", "");
    EXPECT_TRUE(posix::FactsAbout(tree.Path("bin/kelvash")).settingsFileExists);
    // A folder that does not exist counts as not writable.
    EXPECT_FALSE(posix::FactsAbout(tree.Path("missing/kelvash")).folderWritable);

    // The folder owner is taken from the file system; /usr/bin belongs to root.
    facts = posix::FactsAbout("/usr/bin/kelvash");
    EXPECT_EQ(facts.folder, "/usr/bin");
    EXPECT_EQ(facts.folderOwner, 0u);
}

// A program in /usr/bin, without a file beside it, never keeps its settings
// there: root could write the folder.
TEST(SettingsLocation, NeverBesideAProgramInUsrBin)
{
    const std::string program = "/usr/bin/kelvash-settings-probe";
    // The settings file must not exist, or the existing-file rule would keep the settings in
    // /usr/bin.
    ASSERT_NE(::access("/usr/bin/kelvash-settings-probe.ini", F_OK), 0);
    const std::string expected = "/xdg/kelvash/kelvash-settings-probe.ini";
    EXPECT_EQ(posix::LocateSettingsFile(program, "/xdg", "/home/u"), expected);
    // The answer is the same both for the test's own user and for a user without write access.
    EXPECT_EQ(LocateWithoutWriteAccess(program), expected);
}

TEST(SettingsLocation, ThisProgram)
{
    const std::string self = posix::ProgramFilePath();
    ASSERT_FALSE(self.empty());
    // The part after the last '/' is the executable's name. If there is no slash, rfind gives
    // npos, npos + 1 wraps to 0, and the whole string is compared.
    EXPECT_EQ(self.substr(self.rfind('/') + 1), "core_tests");
}

}  // namespace
}  // namespace kelvash
