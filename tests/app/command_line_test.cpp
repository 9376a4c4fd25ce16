// The window program's own options: --help and --version print and end
// without a display; everything else is a name to list. And running out of
// memory ends the program with a message and status 1, never an abort.
#include <QTimer>
#include <new>

#include "app/command_line.h"
#include "gui/command_guard.h"
#include "gui/lack_of_memory.h"
#include "support/temp_dir.h"
#include "tests/app/window_fixture.h"
#include "tests/cli/cli_runner.h"
#include "translations/translate.h"

namespace kelvash::test {
namespace {

struct ArgumentsCase {
    std::vector<const char*> args;  // after the program's name
    app::StartAction action;
    std::vector<std::string> names;
};

TEST(WindowCommandLine, OptionsBeforeTheEndOfOptionsAndNamesAfter)
{
    using A = app::StartAction;
    const std::vector<ArgumentsCase> cases = {
        {{}, A::OpenWindow, {}},
        {{"a.txt", "/tmp/b"}, A::OpenWindow, {"a.txt", "/tmp/b"}},
        {{"--help"}, A::PrintHelp, {"--help"}},
        {{"--version"}, A::PrintVersion, {"--version"}},
        {{"a.txt", "--version", "--help"}, A::PrintVersion, {"a.txt", "--version", "--help"}},
        {{"--", "--help", "--version"}, A::OpenWindow, {"--help", "--version"}},
        {{"a", "--", "--", "b"}, A::OpenWindow, {"a", "--", "b"}},
        {{"-help", "--helpx", "-v"}, A::OpenWindow, {"-help", "--helpx", "-v"}},
    };
    for (const ArgumentsCase& c : cases) {
        std::vector<const char*> argv{"kelvash"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(app::ActionOf(static_cast<int>(argv.size()), argv.data()), c.action);
        if (c.action == A::OpenWindow) {
            EXPECT_EQ(app::NamesOf(static_cast<int>(argv.size()), argv.data()), c.names);
        }
    }
}

// The real program, with no display to be had: X is asked for and there is
// none, so anything that made the application object first would abort.
TEST(WindowCommandLine, HelpAndVersionNeedNoDisplay)
{
    struct Case {
        const char* option;
        const char* lang;
        std::string start;  // what standard output starts with
    };
    const Case cases[] = {
        {"--version", "LANG=C.UTF-8", "Kelvash v2 2.0.0\n"},
        {"--help", "LANG=C.UTF-8", "Usage: kelvash "},
        {"--help", "LANG=ja_JP.UTF-8", "使い方: kelvash "},
    };
    testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.lang);
        const testing::RunResult r =
            testing::RunProgram(dir.Path(), dir.Path().string(), {KELVASH_APP_PATH, c.option}, {},
                                {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb", "LANGUAGE=", "LC_ALL=",
                                 "LC_MESSAGES=", c.lang});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind(c.start, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
    // Standard output that cannot be written is a failure.
    if (std::filesystem::exists("/dev/full")) {
        testing::ChildStreams s;
        s.out = "/dev/full";
        s.err = (dir.Path() / "stderr").string();
        s.env = {"DISPLAY=", "QT_QPA_PLATFORM=xcb"};
        const pid_t pid = testing::StartChild(dir.Path().string(), {KELVASH_APP_PATH, "--help"}, s);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(testing::WaitChild(pid), 1);
    }
}

TEST(WindowCommandLine, UsageNamesEveryOptionInBothLanguages)
{
    for (const texts::Language language : {texts::Language::Japanese, texts::Language::English}) {
        texts::SetLanguage(language);
        const std::string usage = app::UsageText();
        for (const char* option : {"--help", "--version", "  --  "})
            EXPECT_NE(usage.find(option), std::string::npos) << option;
        EXPECT_EQ(usage.back(), '\n');
    }
    texts::SetLanguage(texts::Language::Japanese);
}

// An application object of the program's own, whose first event runs out
// of memory; for a death test's child, which has no other.
void RunAnEventThatRunsOutOfMemory()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gui::TApplication application(argc, argv);
    QTimer::singleShot(0, [] { throw std::bad_alloc(); });
    application.exec();
}

// Out of memory, in a command and in any other event: the message and
// status 1 (death tests run in a child process of their own).
TEST(LackOfMemory, EndsTheProgramWithAMessageAndStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScriptedDialogs dialogs;
    EXPECT_EXIT(gui::RunGuarded(dialogs, nullptr, [] { throw std::bad_alloc(); }), ::testing::ExitedWithCode(1),
                "kelvash: メモリが足りません。");
    EXPECT_EXIT(RunAnEventThatRunsOutOfMemory(), ::testing::ExitedWithCode(1), "kelvash: メモリが足りません。");
}

}  // namespace
}  // namespace kelvash::test
