// Files that fail while the list is built: the message of a file the hash
// components cannot open, and the CRC-32 error that ends the fill.
#include <QAbstractButton>
#include <QButtonGroup>

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#include "digest/io/io_error.h"
#include "gui/status_panes.h"
#include "support/without_privileges.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using FillFailureTest = WindowTest;

// Files that cannot be opened or read bring no box each: the fill goes
// on, each row is marked with its reason (in the digest cell, with the
// mark and tint of an unreadable file, and in every cell's tooltip), and
// one box at the end names them in the list's order, while the list is
// already shown whole and nothing else can start.
TEST_F(FillFailureTest, FilesThatCannotBeReadAreMarkedAndNamedInOneBoxAtTheEnd)
{
    const std::string a = Write("a.txt", "abc");
    const std::string gone = Write("gone.txt", "x");
    const std::string fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string mem = "/proc/self/mem";
    const std::string c = Write("c.txt", "abc");
    app::TMainForm& form = Open();
    Show();
    ChooseAlgorithm(1);  // MD-5

    const std::string notFound = "開けません: ファイルが見つかりません";
    const std::string notAFile = "開けません: I/O エラー (通常のファイルではありません)";
    const std::string ioError = "読み込めません: I/O エラー (" + SystemErrorText(EIO) + ")";
    std::vector<std::string> digestsAtBox;
    bool busyAtBox = false;
    QString paneAtBox;
    dialogs_.whileMessageShows = [&] {
        digestsAtBox = Column(clHash);
        busyAtBox = form.Busy();
        paneAtBox = StatusPane()->Text();
    };
    // The file is there when listed and gone before its digest.
    WhenRowsListed([&] { std::filesystem::remove(gone); });
    DropFiles({a, gone, fifo, mem, c});

    ASSERT_EQ(dialogs_.Count("message"), 1);
    EXPECT_EQ(dialogs_.shown[0].text.toStdString(), "3 個のファイルを読み込めませんでした:\n" + gone + " (" + notFound +
                                                        ")\n" + fifo + " (" + notAFile + ")\n" + mem + " (" +
                                                        ioError + ")");
    EXPECT_EQ(dialogs_.Count("error"), 0);
    const std::string abc = "900150983CD24FB0D6963F7D28E17F72";
    const std::vector<std::string> digests{abc, "", "", "", abc};
    EXPECT_EQ(digestsAtBox, digests);
    EXPECT_TRUE(busyAtBox);
    // What the fill did is told already: five rows, six bytes.
    EXPECT_TRUE(paneAtBox.startsWith(QStringLiteral("5 ファイル、6 B、"))) << qPrintable(paneAtBox);
    EXPECT_EQ(Column(clHash), digests);
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "gone.txt", "fifo", "mem", "c.txt"}));
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 100);

    const std::vector<std::string> reasons{"", notFound, notAFile, ioError, ""};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        const QModelIndex digest = GridModel()->index(r, clHash);
        const QModelIndex name = GridModel()->index(r, clName);
        const bool failed = !reasons[static_cast<size_t>(r)].empty();
        EXPECT_EQ(Listed().Row(r).failure, reasons[static_cast<size_t>(r)]);
        // The display text stays the digest (none): only the reason is drawn.
        EXPECT_EQ(digest.data(Qt::DisplayRole).toString().toStdString(), digests[static_cast<size_t>(r)]);
        EXPECT_EQ(digest.data(app::TFileListModel::kFailureRole).toString().toStdString(), reasons[static_cast<size_t>(r)]);
        EXPECT_EQ(digest.data(Qt::DecorationRole).isValid(), failed);
        EXPECT_EQ(digest.data(Qt::BackgroundRole).isValid(), failed);
        const std::string tip = name.data(Qt::ToolTipRole).toString().toStdString();
        if (failed) {
            EXPECT_EQ(tip, Listed().StorList[static_cast<size_t>(r)] + "\n" + reasons[static_cast<size_t>(r)]);
        } else {
            EXPECT_EQ(tip, Listed().Row(r).name);
        }
    }

    // A fill where every file is read takes the marks away and shows no box.
    Write("gone.txt", "abc");
    DropFiles({a, gone, c});
    EXPECT_EQ(dialogs_.Count("message"), 1);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Listed().Row(r).failure, "") << r;
}

// The box names ten files, then tells how many more there are.
TEST_F(FillFailureTest, TheBoxNamesTheFirstTenFiles)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 13; ++i) paths.push_back(Write("f" + std::to_string(10 + i) + ".txt", "x"));
    Open(paths);
    for (const std::string& p : paths) std::filesystem::remove(p);
    ChooseAlgorithm(1);
    ASSERT_EQ(dialogs_.Count("message"), 1);
    const QStringList lines = dialogs_.shown[0].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.front(), QStringLiteral("13 個のファイルを読み込めませんでした:"));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(lines[i + 1].startsWith(QString::fromStdString(paths[static_cast<size_t>(i)] + " ("))) << i;
    EXPECT_EQ(lines.back(), QStringLiteral("…ほか 3 個"));
    EXPECT_EQ(Listed().RowCount(), 13);
}

// With CRC-32 a file that cannot be read still ends the fill with the
// error box, whose text is the system's description; no box of names.
TEST_F(FillFailureTest, WithCrc32AReadErrorStillEndsTheFillWithTheErrorBox)
{
    const std::string mem = "/proc/self/mem";
    const std::string c = Write("c.txt", "abc");
    Open();
    Show();
    ChooseAlgorithm(0);  // CRC-32
    DropFiles({mem, c});

    const QString reason = QString::fromStdString("I/O エラー (" + SystemErrorText(EIO) + ")");
    ASSERT_EQ(dialogs_.Count("error"), 1);
    EXPECT_EQ(dialogs_.shown.back().text, reason);
    EXPECT_EQ(dialogs_.Count("message"), 0);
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

    // The next add that reads everything takes the warning away: the pane
    // tells what the fill did.
    DropFiles({Path("tree")});
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "x.txt", "y.txt"}));
    EXPECT_EQ(StatusPane()->OwnText(), QString());
    EXPECT_TRUE(StatusPane()->Text().startsWith(QStringLiteral("3 ファイル、5 B、"))) << qPrintable(StatusPane()->Text());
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
    Open({gone});
    Show();
    std::filesystem::remove(gone);
    dialogs_.whileMessageShows = [&] { DropFiles({other}); };
    ChooseAlgorithm(1);
    EXPECT_EQ(dialogs_.Count("message"), 1);
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{gone}));
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"gone.txt"}));
}

TEST_F(FillFailureTest, ACrc32ErrorEndsTheFillAtItsRow)
{
    const std::string a = Write("a.txt", "abc");
    const std::string gone = Write("gone.log", "x");
    const std::string c = Write("c.txt", "abc");
    WriteSettings("[MAINCONFIG]\r\nHASHSTAS=1\r\n");
    Open({a, gone, c});
    Show();
    std::filesystem::remove(gone);

    ChooseAlgorithm(0);  // CRC-32
    EXPECT_EQ(CheckedAlgorithm(), 0);
    ASSERT_EQ(dialogs_.Count("error"), 1);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("ファイルが見つかりません."));
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "gone.log", ""}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"352441C2", "", ""}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"3", "", ""}));
    EXPECT_EQ(Listed().Row(1).icon, 0);
    EXPECT_EQ(Listed().Row(2).icon, 0);
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{a, gone, c}));
    EXPECT_EQ(GridModel()->rowCount(), 3);
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 67);

    // The program goes on: the next command works.
    Write("gone.log", "abc");
    ChooseAlgorithm(1);
    EXPECT_EQ(Column(clHash)[2], "900150983CD24FB0D6963F7D28E17F72");
}

}  // namespace
}  // namespace kelvash::test
