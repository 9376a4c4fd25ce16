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
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(1);
        const std::string found = posix::LocateSettingsFile(program, "/xdg", "/home/u");
        const ssize_t n = ::write(out[1], found.data(), found.size());
        ::_exit(n == static_cast<ssize_t>(found.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string found;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) found.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? found : "child failed";
}

TEST(SettingsLocation, AnExistingFileBesideTheProgramWins)
{
    testing::TempTree tree;
    ::chmod(tree.Root().c_str(), 0755);
    tree.MakeFolder("portable");
    tree.MakeFolder("installed");
    const std::string portable = tree.Write("portable/kelvash.ini", "");
    ::chmod(tree.Path("portable").c_str(), 0555);
    ::chmod(tree.Path("installed").c_str(), 0555);

    EXPECT_EQ(LocateWithoutWriteAccess(tree.Path("portable/kelvash")), portable);
    EXPECT_EQ(LocateWithoutWriteAccess(tree.Path("installed/kelvash")), "/xdg/kelvash/kelvash.ini");
    ::chmod(tree.Path("portable").c_str(), 0755);
}

TEST(SettingsLocation, ThisProgram)
{
    const std::string self = posix::ProgramFilePath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self.substr(self.rfind('/') + 1), "core_tests");
}

}  // namespace
}  // namespace kelvash
