// Files that fail while the list is built: the message of a file the hash
// components cannot open, and the CRC-32 error that ends the fill.
#include <QAbstractButton>
#include <QButtonGroup>

#include <sys/stat.h>

#include <cerrno>

#include "digest/io/io_error.h"
#include "gui/status_panes.h"
#include "support/without_privileges.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using FillFailureTest = WindowTest;

TEST_F(FillFailureTest, AFileThatCannotBeOpenedIsNamedAndTheFillWaitsThenGoesOn)
{
    const std::string a = Write("a.txt", "abc");
    const std::string gone = Write("gone.txt", "x");
    const std::string c = Write("c.txt", "abc");
    app::TMainForm& form = Open({a, gone, c});
    Show();
    std::filesystem::remove(gone);

    // While the box is up the rows are shown, and the next file waits.
    int rowsShown = -1;
    std::string nextDigest = "unset";
    dialogs_.whileMessageShows = [&] {
        rowsShown = GridModel()->rowCount();
        nextDigest = form.Files().Row(2).hash;
    };
    ChooseAlgorithm(1);  // MD-5

    ASSERT_EQ(dialogs_.Count("message"), 1);
    EXPECT_EQ(dialogs_.shown[0].text, QString::fromStdString(gone + " を開けません"));
    EXPECT_EQ(rowsShown, 3);
    EXPECT_EQ(nextDigest, "");
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"900150983CD24FB0D6963F7D28E17F72", "",
                                                        "900150983CD24FB0D6963F7D28E17F72"}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"3", "0", "3"}));
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 100);
    EXPECT_EQ(dialogs_.Count("error"), 0);
}

// /proc/self/mem opens, and its first read fails with EIO: a read error
// from the kernel itself. The components show the file without a digest
// and say why, then go on; CRC-32 ends the fill with the error box, whose
// text is the system's description, not a message of another error.
TEST_F(FillFailureTest, AFileWhoseReadFailsIsNamedWithTheReasonAndTheFillGoesOn)
{
    const std::string mem = "/proc/self/mem";
    const std::string c = Write("c.txt", "abc");
    Open();
    Show();
    ChooseAlgorithm(1);  // MD-5
    DropFiles({mem, c});

    const QString reason = QString::fromStdString("I/O エラー (" + SystemErrorText(EIO) + ")");
    ASSERT_EQ(dialogs_.Count("message"), 1);
    EXPECT_EQ(dialogs_.shown[0].text, QString::fromStdString(mem + " を読み込めません\n") + reason);
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"", "900150983CD24FB0D6963F7D28E17F72"}));
    EXPECT_EQ(dialogs_.Count("error"), 0);

    ChooseAlgorithm(0);  // CRC-32
    ASSERT_EQ(dialogs_.Count("error"), 1);
    EXPECT_EQ(dialogs_.shown.back().text, reason);
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"", ""}));
}

// Folders the search cannot read: counted in the status pane when the fill
// ends, named in its tooltip; the next add that reads everything takes the
// warning away.
TEST_F(FillFailureTest, FoldersThatCannotBeReadAreCountedAndNamed)
{
    Write("tree/a.txt", "abc");
    Write("tree/locked/x.txt", "x");
    Write("tree/sub/locked/y.txt", "y");
    for (const char* rel : {"tree/locked", "tree/sub/locked"}) ASSERT_EQ(::chmod(Path(rel).c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    Open();
    Show();
    {
        const testing::WithoutPrivileges nobody;
        DropFiles({Path("tree")});
    }
    for (const char* rel : {"tree/locked", "tree/sub/locked"}) ::chmod(Path(rel).c_str(), 0755);

    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral("読めないフォルダーがあります: 2"));
    EXPECT_EQ(StatusPane()->toolTip(),
              QString::fromStdString(Path("tree/locked") + "\n" + Path("tree/sub/locked")));
    EXPECT_EQ(dialogs_.shown.size(), 0u);

    DropFiles({Path("tree")});
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "x.txt", "y.txt"}));
    EXPECT_EQ(StatusPane()->Text(), QString());
    EXPECT_EQ(StatusPane()->toolTip(), QString());
}

// At start-up the warning about the arguments is not hidden by the
// comparison scope the window shows after them.
TEST_F(FillFailureTest, UnreadableFolderOfTheArgumentsIsShownAfterStartUp)
{
    Write("tree/a.txt", "abc");
    Write("tree/locked/x.txt", "x");
    ASSERT_EQ(::chmod(Path("tree/locked").c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    {
        const testing::WithoutPrivileges nobody;
        Open({Path("tree")});
    }
    ::chmod(Path("tree/locked").c_str(), 0755);
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral("読めないフォルダーがあります: 1"));
    EXPECT_EQ(StatusPane()->toolTip(), QString::fromStdString(Path("tree/locked")));
}

TEST_F(FillFailureTest, NoSecondFillStartsWhileAMessageBoxWaits)
{
    const std::string gone = Write("gone.txt", "x");
    const std::string other = Write("other.txt", "abc");
    app::TMainForm& form = Open({gone});
    Show();
    std::filesystem::remove(gone);
    dialogs_.whileMessageShows = [&] { DropFiles({other}); };
    ChooseAlgorithm(1);
    EXPECT_EQ(dialogs_.Count("message"), 1);
    EXPECT_EQ(form.Files().StorList, (std::vector<std::string>{gone}));
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"gone.txt"}));
}

TEST_F(FillFailureTest, ACrc32ErrorEndsTheFillAtItsRow)
{
    const std::string a = Write("a.txt", "abc");
    const std::string gone = Write("gone.log", "x");
    const std::string c = Write("c.txt", "abc");
    WriteSettings("[MAINCONFIG]\r\nHASHSTAS=1\r\n");
    app::TMainForm& form = Open({a, gone, c});
    Show();
    std::filesystem::remove(gone);

    ChooseAlgorithm(0);  // CRC-32
    EXPECT_EQ(CheckedAlgorithm(), 0);
    ASSERT_EQ(dialogs_.Count("error"), 1);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("ファイルが見つかりません."));
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "gone.log", ""}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"352441C2", "", ""}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"3", "", ""}));
    EXPECT_EQ(form.Files().Row(1).icon, 0);
    EXPECT_EQ(form.Files().Row(2).icon, 0);
    EXPECT_EQ(form.Files().StorList, (std::vector<std::string>{a, gone, c}));
    EXPECT_EQ(GridModel()->rowCount(), 3);
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 67);

    // The program goes on: the next command works.
    Write("gone.log", "abc");
    ChooseAlgorithm(1);
    EXPECT_EQ(Column(clHash)[2], "900150983CD24FB0D6963F7D28E17F72");
}

}  // namespace
}  // namespace kelvash::test
