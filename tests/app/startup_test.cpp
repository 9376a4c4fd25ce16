// Start-up: the settings file read into the window, files on the command line.
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/command_line.h"
#include "gui/display_string.h"
#include "gui/status_panes.h"
#include "views/view_form.h"
#include "tests/support/modal_window.h"
#include "digest/algorithms.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

// These are the SHA-256 digests of "abc" and of an empty file, in upper-case hex as the hash
// column shows them.
const char kAbcSha256[] = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
const char kEmptySha256[] = "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";

using StartupTest = WindowTest;

// With no settings file, the window uses its design geometry and default options, and the file
// only appears once Destroy runs.
TEST_F(StartupTest, FirstStartUsesTheDesignAndCreatesTheFileAtTheEnd)
{
    app::TMainForm& form = Open();
    Show();
    // The design's place and sizes, grown only for the algorithms past the
    // first nine (a row each), for captions wider than its pane and for the
    // tool bar's captions.
    const QSize frame = form.frameGeometry().size() - form.size();
    // The first nine algorithms fit in the design, so each one past them adds one radio-button
    // row; twelve algorithms, for example, would add three rows.
    const int rows = static_cast<int>(Algorithms().size()) - 9;
    const int rowHeight = Find<QButtonGroup>("HashGropItems")->button(0)->sizeHint().height();
    // This is how far the algorithm pane's parent grew past its design width of 84 pixels to fit
    // wider captions; it may be zero but never negative.
    const int widened = Find<QGroupBox>("HashGrop")->parentWidget()->width() - 84;
    EXPECT_GE(widened, 0);
    // The outer width is the widened design width, or the tool bar's preferred width if that is
    // larger.
    const int width = std::max(435 + widened, Find<QToolBar>("ToolBar1")->sizeHint().width());
    // The check uses frameGeometry, so the frame is included: the rectangle starts at 310, 207,
    // and the design height of 343 grows by one row height per extra algorithm.
    EXPECT_EQ(form.frameGeometry(), QRect(310, 207, width, 343 + rows * rowHeight));
    // The smallest outer size, frame included.
    EXPECT_EQ(form.minimumSize() + frame, QSize(435 + widened, 325 + rows * rowHeight));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kelvash v2"));
    EXPECT_TRUE(Find<QCheckBox>("chk1")->isChecked());
    EXPECT_EQ(CheckedAlgorithm(), 0);
    EXPECT_EQ(Find<QButtonGroup>("OutGpItems")->checkedId(), 0);
    EXPECT_FALSE(ScopeIsAllRows());
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral("チェック データが比較対象です"));
    // The hash column starts at 99 pixels; the computed-file tests below show it set to 450 for a
    // SHA-256 digest and 70 for a CRC32.
    EXPECT_EQ(Grid()->columnWidth(clHash), 99);
    EXPECT_FALSE(std::filesystem::exists(settings_));
    EXPECT_TRUE(QuitAsks());
    Destroy();
    EXPECT_TRUE(std::filesystem::exists(settings_));
}

// At its smallest the window still shows every algorithm's caption whole,
// each above the next and above the "on top" button.
TEST_F(StartupTest, EveryAlgorithmShowsWholeAtTheSmallestSize)
{
    app::TMainForm& form = Open();
    Show();
    // Processing events lets the layout apply the new minimum size before any geometry is read.
    form.resize(form.minimumSize());
    QCoreApplication::processEvents();
    const QList<QAbstractButton*> radios = Find<QButtonGroup>("HashGropItems")->buttons();
    ASSERT_EQ(radios.size(), static_cast<qsizetype>(Algorithms().size()));
    int below = 0;
    for (QAbstractButton* radio : radios) {
        SCOPED_TRACE(radio->text().toStdString());
        const QRect r = radio->geometry();
        EXPECT_TRUE(Find<QGroupBox>("HashGrop")->contentsRect().contains(r));
        EXPECT_GE(r.width(), radio->sizeHint().width());
        EXPECT_GE(r.height(), radio->sizeHint().height());
        // Each radio button must start at or below the previous one's bottom, so the captions stay
        // in order and never overlap.
        EXPECT_GE(r.top(), below);
        below = r.bottom() + 1;
    }
    EXPECT_GE(Find<QPushButton>("btn3")->geometry().top(), below);
    EXPECT_TRUE(Find<QGroupBox>("HashGrop")->contentsRect().contains(Find<QPushButton>("btn3")->geometry()));
}

TEST_F(StartupTest, PlacementFromTheFileSetsTheOuterRectangle)
{
    WriteSettings("[FORMCONST]\r\nMAINFORM.left=100\r\nMAINFORM.top=50\r\nMAINFORM.width=600\r\n"
                  "MAINFORM.height=520\r\nMAINFORM.state=0\r\n");
    app::TMainForm& form = Open();
    Show();
    // The stored width and height are the right and bottom edges, not sizes, so the frame becomes
    // 600 − 100 = 500 wide and 520 − 50 = 470 high.
    EXPECT_EQ(form.frameGeometry(), QRect(100, 50, 500, 470));
    EXPECT_FALSE(form.isMaximized());
}

TEST_F(StartupTest, StoredStateOpensMaximizedOnlyForTwo)
{
    // Only state 2 maximizes; states 1 and 0 both give a normal window, and none of the three
    // starts minimized.
    for (const auto& [state, maximized] : {std::pair{2, true}, std::pair{1, false}, std::pair{0, false}}) {
        WriteSettings("[FORMCONST]\r\nMAINFORM.state=" + std::to_string(state) + "\r\n");
        app::TMainForm& form = Open();
        Show();
        EXPECT_EQ(form.isMaximized(), maximized) << "state " << state;
        EXPECT_FALSE(form.isMinimized()) << "state " << state;
        Destroy();
    }
}

TEST_F(StartupTest, StoredAlgorithmRecomputesTheCommandLineFiles)
{
    const std::string abc = Write("abc.txt", "abc");
    const std::string empty = Write("empty.dat", "");
    // Position 5 computes SHA-256 here, as the expected digests below show; the command-line files
    // are hashed with it as soon as the window opens.
    WriteSettings("[MAINCONFIG]\r\nHASHSTAS=5\r\n");
    Open({abc, empty});
    EXPECT_EQ(CheckedAlgorithm(), 5);
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{abc, empty}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{kAbcSha256, kEmptySha256}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"3", "0"}));
    EXPECT_EQ(Grid()->columnWidth(clHash), 450);
    EXPECT_EQ(GridModel()->rowCount(), 2);
}

TEST_F(StartupTest, CommandLineFilesUseCrc32WithoutStoredAlgorithm)
{
    const std::string digits = Write("d.txt", "123456789");
    // The missing file adds no row, so the hash column holds one value only: CBF43926, the CRC32
    // of "123456789".
    Open({digits, Path("missing.txt")});
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"CBF43926"}));
    EXPECT_EQ(Grid()->columnWidth(clHash), 70);
    // With nothing to compare yet, the drop field shows its hint, which begins with a space.
    EXPECT_EQ(Find<QLineEdit>("DiffEdit")->text(), QStringLiteral(" ここに比較するファイルをドロップ"));
}

// The names of the command line are taken from the current folder and
// listed as full paths, byte for byte, as a drop or the open dialog gives
// them; the detail window shows where each file is.
TEST_F(StartupTest, RelativeNamesOfTheCommandLineListAsFullPaths)
{
    const std::string oddName = "odd\xff\xfe.txt";  // not UTF-8
    Write("work/here/files/a.txt", "abc");
    Write("work/here/b.txt", "abc");
    Write("work/up.txt", "abc");
    Write("work/here/" + oddName, "abc");
    const std::string absolute = Write("elsewhere.txt", "abc");
    // The checksum list names a file inside its own sums folder; the digest it records is the one
    // the hash column expects below for every "abc" file.
    Write("work/here/sums/list.crc", "352441C2  files-a.txt\n");
    Write("work/here/sums/files-a.txt", "abc");

    // The program starts in work/here; the folder it ran in comes back.
    struct InFolder {
        // The destructor restores the earlier current folder even when an ASSERT leaves the test
        // early, so later tests keep their relative paths.
        std::filesystem::path before = std::filesystem::current_path();
        explicit InFolder(const std::filesystem::path& p) { std::filesystem::current_path(p); }
        ~InFolder() { std::filesystem::current_path(before); }
    } inHere(dir_ / "work" / "here");
    const std::string here = std::filesystem::current_path().string();

    struct Case {
        std::string given;
        std::string listed;
    };
    const Case cases[] = {
        {"files/a.txt", here + "/files/a.txt"},
        {"./b.txt", here + "/b.txt"},
        {"../up.txt", here + "/../up.txt"},  // links stay as they are: no folder is resolved
        {oddName, here + "/" + oddName},
        {absolute, absolute},
    };
    // argv is built the way main receives it: the program name first, then the names given, then
    // --check followed by a relative name.
    std::vector<const char*> argv{"kelvash"};
    for (const Case& c : cases) argv.push_back(c.given.c_str());
    argv.push_back("--check");
    argv.push_back("sums/list.crc");
    // StartNamesOf joins each relative name to the current folder without resolving ".." or ".";
    // absolute names pass through unchanged.
    const app::StartNames start = app::StartNamesOf(static_cast<int>(argv.size()), argv.data());
    std::vector<std::string> listed;
    for (const Case& c : cases) listed.push_back(c.listed);
    EXPECT_EQ(start.names, listed);
    EXPECT_EQ(start.checkFile, here + "/sums/list.crc");

    Open(start.names);
    Show();
    ASSERT_EQ(Listed().StorList, listed);
    // Every file was found from where the program started.
    EXPECT_EQ(Column(clHash), std::vector<std::string>(listed.size(), "352441C2"));
    for (size_t row = 0; row < listed.size(); ++row) {
        QString shown;
        // Clicking the name cell selects the row; WhenModalShows is registered before the click on
        // RzToolButton3, so it catches the detail window while that window runs modally.
        ClickCell(static_cast<int>(row), clName);
        WhenModalShows([&](QWidget* modal) {
            if (auto* view = qobject_cast<views::TViewForm*>(modal)) shown = view->FNameEdit1->text();
        });
        Find<QToolButton>("RzToolButton3")->click();
        // The expected text is passed through DisplayString, since the raw bytes of the odd name
        // cannot be compared directly with the edit's QString.
        EXPECT_EQ(shown, gui::DisplayString(listed[row])) << cases[row].given;
    }
    Destroy();

    // --check: the checksum file's files are listed from its own folder.
    Open({}, start.checkFile);
    // The listed file is found next to the checksum file, in sums, not in the folder the program
    // started in.
    EXPECT_EQ(Listed().StorList, std::vector<std::string>{here + "/sums/files-a.txt"});
    EXPECT_EQ(Column(clHash), std::vector<std::string>{"352441C2"});
}

TEST_F(StartupTest, StoredOptionsAndTheirLimits)
{
    // Each case gives a settings text and the expected result: the checked algorithm position, the
    // output group id, the new-list box, quitting without a question, and comparing all rows.
    struct Case {
        std::string file;
        int algorithm;
        int output;
        bool newList;
        bool quitNoConfirm;
        bool compareAll;
    };
    // The cases expect the following: 0x3 reads as 3, 99 is cut to the last position, 12 is
    // Blake2b's stored value, -1 leaves nothing checked, and text falls back to 0; a [SUBCONFIG]
    // section without COMPCHK expects comparing all to be on.
    const Case cases[] = {
        {"[MAINCONFIG]\r\nLOSTATS=0\r\nHASHSTAS=0x3\r\nCHKOUT=1\r\n", 3, 1, false, false, false},
        {"[MAINCONFIG]\r\nHASHSTAS=99\r\nCHKOUT=7\r\n", static_cast<int>(Algorithms().size()) - 1, 1, true, false,
         false},
        {"[MAINCONFIG]\r\nHASHSTAS=12\r\n", static_cast<int>(PositionOf(AlgorithmId::Blake2b)), 0, true, false, false},
        {"[MAINCONFIG]\r\nHASHSTAS=8\r\n", 8, 0, true, false, false},
        {"[MAINCONFIG]\r\nHASHSTAS=-1\r\nCHKOUT=-1\r\n", -1, -1, true, false, false},
        {"[MAINCONFIG]\r\nHASHSTAS=abc\r\n[SUBCONFIG]\r\nQUITCHK=1\r\n", 0, 0, true, true, true},
        {"[SUBCONFIG]\r\nQUITCHK=1\r\nCOMPCHK=0\r\n", 0, 0, true, true, false},
        {"[SUBCONFIG]\r\nCOMPCHK=1\r\n", 0, 0, true, false, true},
    };
    for (const Case& c : cases) {
        WriteSettings(c.file);
        Open();
        EXPECT_EQ(CheckedAlgorithm(), c.algorithm) << c.file;
        EXPECT_EQ(Find<QButtonGroup>("OutGpItems")->checkedId(), c.output) << c.file;
        EXPECT_EQ(Find<QCheckBox>("chk1")->isChecked(), c.newList) << c.file;
        // The Grf1 pane shows picture 16 when all rows are compared and 17 when only checked rows
        // are.
        EXPECT_EQ(Find<gui::TGlyphPane>("Grf1")->Picture(), c.compareAll ? 16 : 17) << c.file;
        EXPECT_EQ(StatusPane()->Text(), c.compareAll ? QStringLiteral("全データが比較対象です")
                                                      : QStringLiteral("チェック データが比較対象です"));
        Show();
        EXPECT_EQ(QuitAsks(), !c.quitNoConfirm) << c.file;
        Destroy();
    }
}

// With no algorithm chosen, a file is still listed with its name and size, but its hash cell stays
// empty.
TEST_F(StartupTest, NoAlgorithmSelectedListsFilesWithoutDigests)
{
    const std::string abc = Write("abc.txt", "abc");
    WriteSettings("[MAINCONFIG]\r\nHASHSTAS=-1\r\n");
    Open({abc});
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"abc.txt"}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{""}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"3"}));
}

// Even with one file listed at start, only btn4, RzToolButton1 and qExit are enabled; the buttons
// for a row begin disabled.
TEST_F(StartupTest, RowButtonsStartDisabled)
{
    Open({Write("a.txt", "a")});
    EXPECT_FALSE(Find<QToolButton>("RzToolButton2")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("RzToolButton3")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("btn1")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("btn2")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("btn5")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("btn4")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("RzToolButton1")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>("qExit")->isEnabled());
}

}  // namespace
}  // namespace kelvash::test
