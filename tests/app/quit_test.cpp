// The quit command, close requests and what reaches the settings file.
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

#include <sys/stat.h>
#include <unistd.h>

#include "core/settings_file.h"
#include "digest/algorithms.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using QuitTest = WindowTest;

TEST_F(QuitTest, YesClosesAndTheFileGetsPlacementAndOptions)
{
    WriteSettings("; a comment\r\n[MAINCONFIG]\r\nHASHSTAS=2\r\n\r\n[OTHER]\r\nkept=1\r\n");
    app::TMainForm& form = Open();
    Show();
    form.move(120, 80);
    form.resize(520, 470);
    Find<QCheckBox>("chk1")->setChecked(false);
    Find<QButtonGroup>("OutGpItems")->button(1)->setChecked(true);
    const QRect outer = form.frameGeometry();
    dialogs_.answerYes = true;
    Press("qExit");

    ASSERT_EQ(dialogs_.Count("question"), 1);
    EXPECT_EQ(dialogs_.shown[0].title, QStringLiteral("終了処理"));
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("アプリケーションを終了していいですか?"));
    EXPECT_FALSE(form.isVisible());
    Destroy();

    EXPECT_EQ(TIniSettings(settings_).ReadString("FORMCONST", "MAINFORM", ""), "FORM");
    ExpectStored(settings_, {{"FORMCONST", "MAINFORM.left", 120},
                             {"FORMCONST", "MAINFORM.top", 80},
                             {"FORMCONST", "MAINFORM.cheight", 470},
                             // Right and bottom edges of the frame, not the sizes.
                             {"FORMCONST", "MAINFORM.width", outer.left() + outer.width()},
                             {"FORMCONST", "MAINFORM.height", outer.top() + outer.height()},
                             {"FORMCONST", "MAINFORM.state", 0},
                             {"FORMCONST", "MAINFORM.cwidth", 520},
                             {"MAINCONFIG", "LOSTATS", 0},
                             {"MAINCONFIG", "HASHSTAS", 2},
                             {"MAINCONFIG", "CHKOUT", 1},
                             {"OTHER", "kept", 1}});
    EXPECT_EQ(ReadFile(settings_).find("; a comment"), std::string::npos);
}

// The settings file holds an algorithm's own value, whatever its place in
// the group: each newer algorithm read and written back unchanged.
TEST_F(QuitTest, TheNewerAlgorithmsKeepTheirSettingsValues)
{
    for (AlgorithmId id : {AlgorithmId::Sha3_256, AlgorithmId::Sha3_512, AlgorithmId::Blake2b}) {
        const Algorithm& algorithm = AlgorithmOf(id);
        SCOPED_TRACE(std::string(algorithm.caption));
        WriteSettings("[MAINCONFIG]\r\nHASHSTAS=" + std::to_string(algorithm.SettingsValue()) + "\r\n");
        Open();
        Show();
        ASSERT_NE(Find<QButtonGroup>("HashGropItems")->checkedButton(), nullptr);
        EXPECT_EQ(Find<QButtonGroup>("HashGropItems")->checkedButton()->text().toStdString(), algorithm.caption);
        dialogs_.answerYes = true;
        Press("qExit");
        Destroy();
        ExpectStored(settings_, {{"MAINCONFIG", "HASHSTAS", algorithm.SettingsValue()}});
    }
}

TEST_F(QuitTest, NoKeepsTheWindowAndTheValuesOfThatMoment)
{
    app::TMainForm& form = Open();
    Show();
    dialogs_.answerYes = false;
    Press("qExit");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(std::filesystem::exists(settings_));

    // Changed after the answer, and the program ends without another quit.
    Find<QCheckBox>("chk1")->setChecked(false);
    Destroy();
    const TIniSettings file(settings_);
    EXPECT_EQ(file.ReadInteger("MAINCONFIG", "LOSTATS", -1), 1);
    EXPECT_EQ(file.ReadInteger("FORMCONST", "MAINFORM.left", -1), 310);
}

TEST_F(QuitTest, QuitNoConfirmClosesWithoutAQuestion)
{
    WriteSettings("[SUBCONFIG]\r\nQUITCHK=1\r\n");
    app::TMainForm& form = Open();
    Show();
    Press("qExit");
    EXPECT_EQ(dialogs_.Count("question"), 0);
    EXPECT_FALSE(form.isVisible());

    // The option takes effect on the next quit, however it changed.
    app::TMainForm& again = Open();
    Show();
    Port().SetQuitNoConfirm(false);
    dialogs_.answerYes = false;
    Press("qExit");
    EXPECT_EQ(dialogs_.Count("question"), 1);
    EXPECT_TRUE(again.isVisible());
}

TEST_F(QuitTest, EveryCloseRequestRunsTheQuitCommand)
{
    app::TMainForm& form = Open();
    Show();
    dialogs_.answerYes = false;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs_.Count("question"), 1);

    dialogs_.answerYes = true;
    Find<QCheckBox>("chk1")->setChecked(false);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dialogs_.Count("question"), 2);
    Destroy();
    EXPECT_EQ(TIniSettings(settings_).ReadInteger("MAINCONFIG", "LOSTATS", -1), 0);
}

TEST_F(QuitTest, EndingWithoutQuitRewritesTheLoadedValues)
{
    WriteSettings("[MAINCONFIG]\r\nHASHSTAS=4\r\n[SUBFORM]\r\nFORMCONST.left=7\r\n");
    Open();
    Destroy();
    EXPECT_EQ(ReadFile(settings_), "[MAINCONFIG]\r\nHASHSTAS=4\r\n\r\n[SUBFORM]\r\nFORMCONST.left=7\r\n\r\n");
    EXPECT_EQ(dialogs_.Count("error"), 0);
}

TEST_F(QuitTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone)
{
    // A folder where the file should be: it cannot be replaced by a file.
    std::filesystem::create_directories(settings_);
    Open();
    Destroy();
    ASSERT_EQ(dialogs_.Count("error"), 1);
    EXPECT_TRUE(dialogs_.shown[0].text.contains(QString::fromStdString(settings_)));
    EXPECT_TRUE(std::filesystem::is_directory(settings_));
}

// Settings files that cannot be written at program end, and the ways the
// window closes: each failure is shown once, in a box over the window while
// it still stands, and never again as the window is destroyed.
struct UnwritableCase {
    const char* name;
    // Makes the settings path unwritable; false when this user can write anyway.
    std::function<bool(const std::string& settings)> spoil;
};

struct QuitWay {
    const char* name;
    bool quitNoConfirm;
    bool byCloseRequest;  // the window manager's close instead of the quit command
};

TEST_F(QuitTest, EveryFailedWriteAtTheEndIsShownOverTheWindow)
{
    const std::vector<UnwritableCase> cases = {
        {"a folder in its place",
         [](const std::string& s) { return std::filesystem::create_directories(s); }},
        {"a file where its folder should be",
         [](const std::string& s) {
             const std::filesystem::path folder = std::filesystem::path(s).parent_path();
             std::filesystem::remove_all(folder);
             std::ofstream(folder) << "not a folder";
             return true;
         }},
        {"a read-only folder",
         [](const std::string& s) {
             std::ofstream(s) << "[MAINCONFIG]\r\nHASHSTAS=1\r\n";
             ::chmod(std::filesystem::path(s).parent_path().c_str(), 0555);
             return ::geteuid() != 0;  // root writes there all the same
         }},
    };
    const std::vector<QuitWay> ways = {
        {"quit command, answered Yes", false, false},
        {"quit command without a question", true, false},
        {"close request, answered Yes", false, true},
    };
    const std::filesystem::path base = dir_;
    int run = 0;
    for (const UnwritableCase& c : cases) {
        for (const QuitWay& way : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            settings_ = (base / std::to_string(run++) / "kelvash.ini").string();
            std::filesystem::create_directories(std::filesystem::path(settings_).parent_path());
            const bool fails = c.spoil(settings_);
            dialogs_ = ScriptedDialogs();
            app::TMainForm& form = Open();
            Show();
            Port().SetQuitNoConfirm(way.quitNoConfirm);
            bool visibleDuringBox = false;
            dialogs_.whileErrorShows = [&] { visibleDuringBox = form.isVisible(); };
            if (way.byCloseRequest)
                EXPECT_TRUE(form.close());
            else
                Press("qExit");
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(dialogs_.Count("question"), way.quitNoConfirm ? 0 : 1);
            Destroy();
            ::chmod(std::filesystem::path(settings_).parent_path().c_str(), 0755);
            if (!fails) continue;
            ASSERT_EQ(dialogs_.Count("error"), 1);
            EXPECT_TRUE(visibleDuringBox);
            EXPECT_TRUE(dialogs_.shown.back().text.startsWith(
                QStringLiteral("設定ファイルを書き込めません: ") + QString::fromStdString(settings_)));
        }
    }
}

TEST_F(QuitTest, ATerminationSignalWritesTheFileAndReportsOnStandardErrorWithoutABox)
{
    // Writable: the file is rewritten at once, with what the quit command
    // stores (placement and options of the moment), and no question.
    WriteSettings("; gone once rewritten\r\n[MAINCONFIG]\r\nHASHSTAS=3\r\n[OTHER]\r\nkept=1\r\n");
    app::TMainForm& form = Open();
    Show();
    form.move(120, 80);
    Find<QCheckBox>("chk1")->setChecked(false);
    Find<QButtonGroup>("OutGpItems")->button(1)->setChecked(true);
    ChooseAlgorithm(5);
    form_->EndOnSignal();
    ExpectStored(settings_, {{"FORMCONST", "MAINFORM.left", 120},
                             {"FORMCONST", "MAINFORM.top", 80},
                             {"FORMCONST", "MAINFORM.state", 0},
                             {"MAINCONFIG", "LOSTATS", 0},
                             {"MAINCONFIG", "HASHSTAS", 5},
                             {"MAINCONFIG", "CHKOUT", 1},
                             {"OTHER", "kept", 1}});
    EXPECT_EQ(ReadFile(settings_).find("; gone"), std::string::npos);
    Destroy();
    EXPECT_EQ(dialogs_.Count("error"), 0);
    EXPECT_EQ(dialogs_.Count("question"), 0);

    // Unwritable: one line on standard error, no box, also not at the end.
    std::filesystem::remove(settings_);
    std::filesystem::create_directories(settings_);
    Open();
    Show();
    ::testing::internal::CaptureStderr();
    form_->EndOnSignal();
    Destroy();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(dialogs_.Count("error"), 0);
    EXPECT_NE(err.find("設定ファイルを書き込めません: " + settings_), std::string::npos) << err;
    EXPECT_EQ(err.back(), '\n');
    EXPECT_TRUE(std::filesystem::is_directory(settings_));
}

}  // namespace
}  // namespace kelvash::test
