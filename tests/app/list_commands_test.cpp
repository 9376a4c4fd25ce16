// The list commands: clicks, checks, sorting, deleting, clearing, switching
// the algorithm, and the button states they leave.
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "gui/status_panes.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

// Builds on WindowTest with three files of different sizes and names, and a helper that clicks a
// header section the way a user would.
class ListCommandsTest : public WindowTest {
protected:
    // Three files of 1000, 20 and 5 bytes, listed with CRC-32.
    app::TMainForm& OpenWithThreeFiles()
    {
        // The names sort as a.bin, m.bin, z.bin while the sizes run 1000, 20, 5. Because these
        // orders differ, a test can tell a name sort from a size sort.
        big_ = Write("m.bin", std::string(1000, 'x'));
        mid_ = Write("a.bin", std::string(20, 'y'));
        small_ = Write("z.bin", std::string(5, 'z'));
        // The list starts in the order given, big_, mid_, small_, and StorList holds the paths in
        // that order.
        app::TMainForm& form = Open({big_, mid_, small_});
        Show();
        return form;
    }

    void ClickHeader(int column)
    {
        QHeaderView* header = Grid()->horizontalHeader();
        // Aims at the middle of the section, e.g. a section starting at 40 with width 100 gives x
        // = 90. sectionViewportPosition takes a logical index, so the click still lands on the
        // right column after a moveSection.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        Click(header->viewport(), QPoint(x, header->height() / 2));
    }

    // Empty until OpenWithThreeFiles fills them.
    std::string big_, mid_, small_;
};

TEST_F(ListCommandsTest, HeaderClicksSortRowsAndPathsTogether)
{
    OpenWithThreeFiles();
    ClickHeader(clSize);  // the sorted column at start: reverses to descending
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"1000", "20", "5"}));
    // Descending size happens to match the open order, so the paths stay as they were.
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{big_, mid_, small_}));
    ClickHeader(clSize);
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"5", "20", "1000"}));

    ClickHeader(clName);
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.bin", "m.bin", "z.bin"}));
    // The a.bin row (mid_) moves first, and its path moves with it in StorList. If they did not
    // move together, row clicks would name the wrong file.
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{mid_, big_, small_}));
    EXPECT_EQ(Grid()->horizontalHeader()->sortIndicatorSection(), clName);

    // A row clicked after the sort shows the file of that row.
    ClickCell(2, clName);
    // After the name sort, row 2 is z.bin, the small_ file.
    EXPECT_EQ(StatusPane()->Text(), QString::fromStdString(small_));
}

TEST_F(ListCommandsTest, AMovedColumnKeepsItsIndex)
{
    OpenWithThreeFiles();
    // Moves the hash column to the far left. The lines below check that width and sorting still
    // address it by its logical index clHash.
    Grid()->horizontalHeader()->moveSection(Grid()->horizontalHeader()->visualIndex(clHash), 0);
    ChooseAlgorithm(7);
    EXPECT_EQ(Grid()->columnWidth(clHash), 750);
    ClickHeader(clSize);
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"1000", "20", "5"}));
}

TEST_F(ListCommandsTest, AlgorithmSwitchRecomputesEveryRowAndClearsChecks)
{
    OpenWithThreeFiles();
    GridModel()->ToggleCheck(0);
    GridModel()->ToggleCheck(2);
    // Row 1 now holds "abc", so its SHA-512 below must begin with the well-known DDAF35A193617ABA.
    Write("a.bin", "abc");  // read again by the switch

    ChooseAlgorithm(7);  // SHA512
    EXPECT_EQ(CheckedAlgorithm(), 7);
    // 512 bits in hexadecimal is 128 characters.
    for (const std::string& hash : Column(clHash)) EXPECT_EQ(hash.size(), 128u);
    EXPECT_EQ(Column(clHash)[1].substr(0, 16), "DDAF35A193617ABA");
    // The hash column is widened to 750 for SHA512 and narrowed to 230 for MD-5.
    EXPECT_EQ(Grid()->columnWidth(clHash), 750);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{big_, mid_, small_}));

    ChooseAlgorithm(1);  // MD-5
    EXPECT_EQ(Column(clHash)[1], "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Grid()->columnWidth(clHash), 230);
}

TEST_F(ListCommandsTest, AlgorithmSwitchWithAnEmptyListChangesNothingVisible)
{
    Open();
    Show();
    ChooseAlgorithm(7);
    // With nothing listed, the column keeps its starting width of 99 and the progress stays at 0.
    EXPECT_EQ(Grid()->columnWidth(clHash), 99);
    EXPECT_EQ(GridModel()->rowCount(), 0);
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 0);
}

TEST_F(ListCommandsTest, CellClickShowsTheShortPathAndEnablesTheRowButtons)
{
    OpenWithThreeFiles();
    ClickCell(1, clHash);
    EXPECT_EQ(StatusPane()->Text(), QString::fromStdString(mid_));
    EXPECT_EQ(Grid()->SelectedRow(), 1);
    EXPECT_TRUE(Find<QToolButton>("RzToolButton2")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btn1")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btn2")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("RzToolButton3")->isEnabled());

    // Once the file is gone, clicking its row clears the status pane instead of showing the path.
    std::filesystem::remove(small_);
    ClickCell(2, clName);
    EXPECT_EQ(StatusPane()->Text(), QString());
}

TEST_F(ListCommandsTest, ALongPathKeepsItsStartAndItsFileNameInTheStatusPane)
{
    // Two long folder names make the path too wide for the pane. The shortened text must keep its
    // start and the file name, with an ellipsis (U+2026) between them.
    const std::string deep = Write(std::string(12, 'd') + "/" + std::string(60, 'e') + "/file-that-matters.bin", "x");
    Open({deep});
    Show();
    ClickCell(0, clName);
    EXPECT_EQ(StatusPane()->Text(), QString::fromStdString(deep));
    const QString shown = StatusPane()->ShownText();
    EXPECT_LT(shown.size(), StatusPane()->Text().size());
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/file-that-matters.bin"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/tmp/"))) << shown.toStdString();

    // A name too long to fit alone keeps its start and its end.
    const std::string longName = Write(std::string(120, 'n') + ".bin", "x");
    // SetPath on a bare 120-character name elides it the same way, keeping the folder start and
    // the ".bin" end.
    StatusPane()->SetPath(QString::fromStdString(longName));
    EXPECT_TRUE(StatusPane()->ShownText().startsWith(QStringLiteral("/tmp/")));
    EXPECT_TRUE(StatusPane()->ShownText().endsWith(QStringLiteral("n.bin")));

    // Other texts still lose their end.
    StatusPane()->SetText(QString(200, QChar(u'あ')) + QStringLiteral("end"));
    // Plain SetText cuts the end instead, so the trailing "end" is lost.
    EXPECT_FALSE(StatusPane()->ShownText().endsWith(QStringLiteral("end")));
}

TEST_F(ListCommandsTest, ClickInACheckCellTogglesItDoubleClickTogglesTheSelectedRow)
{
    OpenWithThreeFiles();
    // A single click in the check column toggles that row only.
    ClickCell(1, ColChk1);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(Find<QToolButton>("RzToolButton2")->isEnabled());

    DoubleClickCell(2, clName);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, true}));
    DoubleClickCell(2, clName);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
    // Toggling rows one by one leaves the uncheck-all button in its starting disabled state.
    EXPECT_FALSE(Find<QToolButton>("btn5")->isEnabled());
}

TEST_F(ListCommandsTest, DeleteRemovesTheSelectedRowAndKeepsTheOthersAsTheyWere)
{
    OpenWithThreeFiles();
    const std::vector<std::string> before = Column(clHash);
    ClickCell(0, ColChk1);
    ClickCell(2, ColChk1);
    ClickCell(1, clName);
    StatusPane()->SetText(QStringLiteral("kept"));
    // The rewrite is not read: after the delete, the kept rows still show the digests taken at
    // open.
    Write("z.bin", "changed");  // not read again

    Find<QToolButton>("RzToolButton2")->click();
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{big_, small_}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{before[0], before[2]}));
    // Rows 0 and 2 keep their checks as they shift into positions 0 and 1.
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true}));
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral("kept"));
}

TEST_F(ListCommandsTest, DeleteWithoutAClickTakesTheFirstRowAndIgnoresARowPastTheEnd)
{
    OpenWithThreeFiles();
    // With no row clicked, the delete takes row 0, the big_ file.
    ChooseMenuItem(QStringLiteral("選択を消去 (&D)"));
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{mid_, small_}));

    ClickCell(1, clName);
    Press("BitBtn1");
    ChooseMenuItem(QStringLiteral("選択を消去 (&D)"));  // empty list
    DropFiles({big_});
    // The grid still remembers row 1 from before the clear. With one row listed, that index is
    // past the end and the delete does nothing.
    ChooseMenuItem(QStringLiteral("選択を消去 (&D)"));  // row 1 is past the only row
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{big_}));
    ClickCell(0, clName);
    ChooseMenuItem(QStringLiteral("選択を消去 (&D)"));
    EXPECT_TRUE(Listed().StorList.empty());
}

TEST_F(ListCommandsTest, ClearEmptiesTheListAndLeavesTheRest)
{
    OpenWithThreeFiles();
    ChooseAlgorithm(5);
    ClickCell(0, clName);
    const QString status = StatusPane()->Text();

    Find<QPushButton>("BitBtn1")->click();
    EXPECT_TRUE(Listed().StorList.empty());
    EXPECT_TRUE(Listed().sList.empty());
    EXPECT_EQ(GridModel()->rowCount(), 0);
    EXPECT_EQ(Find<QLineEdit>("DiffEdit")->text(), QString());
    // The clear leaves the progress at 100. The hash width of 450 chosen with SHA256 stays, as do
    // the status text and the delete button.
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 100);
    EXPECT_EQ(Grid()->columnWidth(clHash), 450);
    EXPECT_EQ(StatusPane()->Text(), status);
    EXPECT_TRUE(Find<QToolButton>("RzToolButton2")->isEnabled());
}

TEST_F(ListCommandsTest, CheckAllAndUncheckAllAlternateTheirButtons)
{
    OpenWithThreeFiles();
    // The uncheck-all button starts disabled, so clicking it changes nothing.
    Find<QToolButton>("btn5")->click();  // disabled: nothing happens
    EXPECT_FALSE(Find<QToolButton>("btn5")->isEnabled());

    Find<QToolButton>("btn4")->click();
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(Find<QToolButton>("btn4")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btn5")->isEnabled());

    // Adding files clears the checks and leaves the buttons.
    Find<QCheckBox>("chk1")->setChecked(false);
    DropFiles({big_});
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(Find<QToolButton>("btn4")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btn5")->isEnabled());

    ClickCell(0, ColChk1);
    Find<QToolButton>("btn5")->click();
    // Uncheck-all clears the checks and enables check-all again.
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(Find<QToolButton>("btn4")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("btn5")->isEnabled());

    // With an empty list only the buttons change.
    Find<QPushButton>("BitBtn1")->click();
    // With an empty list there is nothing to check, yet the two buttons still swap their states.
    Find<QToolButton>("btn4")->click();
    EXPECT_FALSE(Find<QToolButton>("btn4")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btn5")->isEnabled());
}

}  // namespace
}  // namespace kelvash::test
