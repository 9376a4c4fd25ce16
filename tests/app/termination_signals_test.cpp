// A termination signal ends the message loop, not the process, and the
// program then ends without waiting for anyone.
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

#include "core/settings_file.h"
#include "platform/qt/termination_signals.h"
#include "support/temp_dir.h"
#include "tests/app/window_fixture.h"
#include "tests/cli/cli_runner.h"

namespace kelvash::test {
namespace {

TEST(TerminationSignals, TheFirstRunsTheHandlerAndEndsTheLoopTheNextTakesItsDefaultCourse)
{
    App();
    qt::QuitOnTerminationSignals();
    int handled = 0;
    qt::SetTerminationHandler([&] { ++handled; });
    QEventLoop loop;
    QTimer::singleShot(0, [] { std::raise(SIGHUP); });
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    qt::SetTerminationHandler(nullptr);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(qt::TerminationRequested());
    // The next signal ends the process by that signal (after removing the
    // unfinished file of a save, if any): tried in a child of this one.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::raise(s);
            ::_exit(3);
        }
        int wstatus = 0;
        ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
        EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == s) << "signal " << s << ", status " << wstatus;
    }
}

// True once the process handles SIGTERM itself (its mask of caught signals
// in /proc), so a signal sent now reaches our handler.
bool CatchesSigterm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Waits up to limit for pid to end; -1 when it had to be killed.
int WaitEnd(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// Starts the program as a user starts it, from a copy in dir (its settings
// file is dir/kelvash.ini), under the locale variable lang, with standard
// error to dir/stderr; sends SIGTERM once it handles it, and gives the
// exit status (-1: it had to be killed).
int StartAndTerminate(const std::filesystem::path& dir, const char* lang)
{
    const std::filesystem::path program = dir / "kelvash";
    std::filesystem::copy_file(KELVASH_APP_PATH, program);
    testing::ChildStreams streams;
    streams.out = "/dev/null";
    streams.err = (dir / "stderr").string();
    // Ahead of the inherited variables: an empty one counts as unset.
    streams.env = {"QT_QPA_PLATFORM=offscreen", "LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", lang};
    const pid_t pid = testing::StartChild(dir.string(), {program.string()}, streams);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << program;
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!CatchesSigterm(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(pid, SIGTERM);
    return WaitEnd(pid, std::chrono::seconds(30));
}

// A logout sends SIGTERM and waits: with a settings file that cannot be
// written the program must still end, and say why on standard error, in
// the language of the locale (this runs the program as a user starts it).
TEST(TerminationSignals, TheProgramEndsAtOnceWhenItsSettingsCannotBeWritten)
{
    const std::pair<const char*, const char*> languages[] = {
        {"LANG=ja_JP.UTF-8", "設定ファイルを書き込めません: "},
        {"LANG=en_US.UTF-8", "Cannot write the settings file: "},
    };
    for (const auto& [lang, text] : languages) {
        SCOPED_TRACE(lang);
        testing::TempDir dir;
        std::filesystem::create_directory(dir.Path() / "kelvash.ini");
        EXPECT_EQ(StartAndTerminate(dir.Path(), lang), 0) << "the program did not end by itself";
        const std::string err = ReadFile((dir.Path() / "stderr").string());
        EXPECT_NE(err.find(text + (dir.Path() / "kelvash.ini").string()), std::string::npos) << err;
    }
}

// Ended by the session on its first start: the new settings file holds what
// the quit command stores, not nothing.
TEST(TerminationSignals, TheProgramStoresItsPlacementAndOptions)
{
    testing::TempDir dir;
    EXPECT_EQ(StartAndTerminate(dir.Path(), "LANG=C.UTF-8"), 0) << "the program did not end by itself";
    const std::string ini = (dir.Path() / "kelvash.ini").string();
    ASSERT_TRUE(std::filesystem::exists(ini));
    ExpectStored(ini, {{"FORMCONST", "MAINFORM.left", 310},
                       {"FORMCONST", "MAINFORM.top", 207},
                       {"MAINCONFIG", "LOSTATS", 1},
                       {"MAINCONFIG", "HASHSTAS", 0},
                       {"MAINCONFIG", "CHKOUT", 0}});
    EXPECT_EQ(ReadFile((dir.Path() / "stderr").string()).find("kelvash.ini"), std::string::npos);
}

}  // namespace
}  // namespace kelvash::test
