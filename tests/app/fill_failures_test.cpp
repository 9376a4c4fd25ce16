// Files that fail while the list is built: the message of a file the hash
// components cannot open, and the CRC-32 error that ends the fill.
#include <QAbstractButton>
#include <QButtonGroup>

#include "app/status_panes.h"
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
        rowsShown = form.NextGrid1Model->rowCount();
        nextDigest = form.Files().Row(2).hash;
    };
    form.HashGropItems->button(1)->click();  // MD-5

    ASSERT_EQ(dialogs_.Count("message"), 1);
    EXPECT_EQ(dialogs_.shown[0].text, QString::fromStdString(gone + " を開けません"));
    EXPECT_EQ(rowsShown, 3);
    EXPECT_EQ(nextDigest, "");
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"900150983CD24FB0D6963F7D28E17F72", "",
                                                        "900150983CD24FB0D6963F7D28E17F72"}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"3", "0", "3"}));
    EXPECT_EQ(form.Prog1->Percent(), 100);
    EXPECT_EQ(dialogs_.Count("error"), 0);
}

TEST_F(FillFailureTest, NoSecondFillStartsWhileAMessageBoxWaits)
{
    const std::string gone = Write("gone.txt", "x");
    const std::string other = Write("other.txt", "abc");
    app::TMainForm& form = Open({gone});
    Show();
    std::filesystem::remove(gone);
    dialogs_.whileMessageShows = [&] { DropFiles({other}); };
    form.HashGropItems->button(1)->click();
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

    form.HashGropItems->button(0)->click();  // CRC-32
    EXPECT_EQ(form.AlgorithmIndex(), 0);
    ASSERT_EQ(dialogs_.Count("error"), 1);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("ファイルが見つかりません."));
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "gone.log", ""}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"352441C2", "", ""}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"3", "", ""}));
    EXPECT_EQ(form.Files().Row(1).icon, 0);
    EXPECT_EQ(form.Files().Row(2).icon, 0);
    EXPECT_EQ(form.Files().StorList, (std::vector<std::string>{a, gone, c}));
    EXPECT_EQ(form.NextGrid1Model->rowCount(), 3);
    EXPECT_EQ(form.Prog1->Percent(), 67);

    // The program goes on: the next command works.
    Write("gone.log", "abc");
    form.HashGropItems->button(1)->click();
    EXPECT_EQ(Column(clHash)[2], "900150983CD24FB0D6963F7D28E17F72");
}

}  // namespace
}  // namespace kelvash::test
