// The quit command, close requests and what reaches the settings file.
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

#include "core/settings_file.h"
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
    form.resize(520, 410);
    form.chk1->setChecked(false);
    form.OutGpItems->button(1)->setChecked(true);
    const QRect outer = form.frameGeometry();
    dialogs_.answerYes = true;
    form.qExitClick();

    ASSERT_EQ(dialogs_.Count("question"), 1);
    EXPECT_EQ(dialogs_.shown[0].title, QStringLiteral("終了処理"));
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("アプリケーションを終了していいですか?"));
    EXPECT_FALSE(form.isVisible());
    Destroy();

    const TIniSettings file(settings_);
    EXPECT_EQ(file.ReadString("FORMCONST", "MAINFORM", ""), "FORM");
    EXPECT_EQ(file.ReadInteger("FORMCONST", "MAINFORM.left", -1), 120);
    EXPECT_EQ(file.ReadInteger("FORMCONST", "MAINFORM.top", -1), 80);
    EXPECT_EQ(file.ReadInteger("FORMCONST", "MAINFORM.cheight", -1), 410);
    // Right and bottom edges of the frame, not the sizes.
    EXPECT_EQ(file.ReadInteger("FORMCONST", "MAINFORM.width", -1), outer.left() + outer.width());
    EXPECT_EQ(file.ReadInteger("FORMCONST", "MAINFORM.height", -1), outer.top() + outer.height());
    EXPECT_EQ(file.ReadInteger("FORMCONST", "MAINFORM.state", -1), 0);
    EXPECT_EQ(file.ReadInteger("FORMCONST", "MAINFORM.cwidth", -1), 520);
    EXPECT_EQ(file.ReadInteger("MAINCONFIG", "LOSTATS", -1), 0);
    EXPECT_EQ(file.ReadInteger("MAINCONFIG", "HASHSTAS", -1), 2);
    EXPECT_EQ(file.ReadInteger("MAINCONFIG", "CHKOUT", -1), 1);
    EXPECT_EQ(file.ReadInteger("OTHER", "kept", -1), 1);
    EXPECT_EQ(ReadFile(settings_).find("; a comment"), std::string::npos);
}

TEST_F(QuitTest, NoKeepsTheWindowAndTheValuesOfThatMoment)
{
    app::TMainForm& form = Open();
    Show();
    dialogs_.answerYes = false;
    form.qExitClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(std::filesystem::exists(settings_));

    // Changed after the answer, and the program ends without another quit.
    form.chk1->setChecked(false);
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
    form.qExitClick();
    EXPECT_EQ(dialogs_.Count("question"), 0);
    EXPECT_FALSE(form.isVisible());

    // The option takes effect on the next quit, however it changed.
    app::TMainForm& again = Open();
    Show();
    again.QuitNoConfirm = false;
    dialogs_.answerYes = false;
    again.qExitClick();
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
    form.chk1->setChecked(false);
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

}  // namespace
}  // namespace kelvash::test
