// The fill and the comparison run off the window thread: the window
// answers meanwhile, they can be stopped (AbortBtn, the quit command), the
// rows and boxes come as the one-thread fill gives them, and the commands
// that would change the list wait.
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "core/file_list.h"
#include "gui/digest_runner.h"
#include "gui/status_panes.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

// Runs action once, on the window thread, as soon as ready() holds, from
// the events processed while the test waits for the fill. Gives up after a generous time, so a test
// that goes wrong fails instead of hanging.
class WhenReady {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action)
        : ready_(std::move(ready)), action_(std::move(action)), start_(std::chrono::steady_clock::now())
    {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (std::chrono::steady_clock::now() - start_ > std::chrono::seconds(60)) {
                timer_.stop();
                return;
            }
            if (!ready_()) return;
            timer_.stop();
            ran = true;
            action_();
        });
        timer_.start();
    }
    bool ran = false;

private:
    std::function<bool()> ready_;
    std::function<void()> action_;
    std::chrono::steady_clock::time_point start_;
    QTimer timer_;
};

class FillRunTest : public WindowTest {
protected:
    // A file of size bytes that takes no disk space (all of it a hole):
    // long enough for a hash component to digest that a test can act while
    // it is read (CRC-32 passes a hole at once).
    std::string Sparse(const std::string& name, uint64_t size = uint64_t{8} << 30)
    {
        const std::string p = Write(name, "");
        std::filesystem::resize_file(p, size);
        return p;
    }
};

// Stopped while the large file is read: the row before it stays, the large
// file and the row after it show their names only, and the pane tells how
// many rows were done. The window answered all along: the timer that
// stopped the fill ran while the fill went on.
TEST_F(FillRunTest, AStoppedFillKeepsTheRowsDoneAndNamesTheOthers)
{
    const std::string a = Write("a.txt", "abc");
    const std::string big = Sparse("big.bin");
    const std::string c = Write("c.txt", "abc");
    app::TMainForm& form = Open();
    Show();
    ChooseAlgorithm(1);  // MD-5

    bool busyWhileRunning = false;
    bool abortEnabled = false;
    bool algorithmsEnabled = false;
    // The list is told of the first row while the fill still runs.
    QSignalSpy changed(GridModel(), &QAbstractItemModel::dataChanged);
    bool firstRowShownWhileRunning = false;
    WhenReady stop([&] { return Listed().RowCount() == 3 && !Listed().Row(0).hash.empty(); },
                   [&] {
                       for (const QList<QVariant>& signal : changed) {
                           if (signal[0].value<QModelIndex>().row() == 0) firstRowShownWhileRunning = true;
                       }
                       busyWhileRunning = form.Busy();
                       abortEnabled = Find<QToolButton>("AbortBtn")->isEnabled();
                       algorithmsEnabled = Find<QGroupBox>("HashGrop")->isEnabled();
                       Find<QToolButton>("AbortBtn")->click();
                   });
    DropFiles({a, big, c});

    ASSERT_TRUE(stop.ran);
    EXPECT_TRUE(firstRowShownWhileRunning);
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_TRUE(abortEnabled);
    // Another algorithm may be chosen during a fill: it takes over.
    EXPECT_TRUE(algorithmsEnabled);
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "big.bin", "c.txt"}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"900150983CD24FB0D6963F7D28E17F72", "", ""}));
    EXPECT_EQ(Column(clSize), (std::vector<std::string>{"3", "", ""}));
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral("中止しました: 1 / 3 ファイル"));
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{a, big, c}));
    EXPECT_EQ(GridModel()->rowCount(), 3);
    EXPECT_FALSE(form.Busy());
    EXPECT_FALSE(Find<QToolButton>("AbortBtn")->isEnabled());
    EXPECT_TRUE(Find<QGroupBox>("HashGrop")->isEnabled());
    EXPECT_TRUE(dialogs_.shown.empty());

    // The list is the user's again: a new fill runs to the end, and the
    // stop message goes with it: the pane tells what the fill did, over
    // its text from before.
    Find<QCheckBox>("chk1")->setChecked(true);
    DropFiles({c});
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"900150983CD24FB0D6963F7D28E17F72"}));
    EXPECT_TRUE(StatusPane()->Text().startsWith(QStringLiteral("1 ファイル、3 B、"))) << qPrintable(StatusPane()->Text());
    EXPECT_EQ(StatusPane()->OwnText(), QStringLiteral("チェック データが比較対象です"));
}

// A text set while a fill goes on (a row clicked, the scope changed in the
// settings dialog, always on top) is shown at once and stays readable for a
// moment, then the progress comes back over it; when the fill ends the pane
// tells what the fill did over that text, not over the one from before
// the fill.
TEST_F(FillRunTest, ATextSetDuringAFillIsWhatThePaneShowsWhenItEnds)
{
    struct Case {
        const char* name;
        std::function<void(app::TMainForm&)> set;
        QString expected;
    };
    const std::string a = Write("a.txt", "abc");
    // Long enough to act while it is read, short enough to end by itself.
    const std::string big = Sparse("big.bin", uint64_t{512} << 20);
    const std::vector<Case> cases = {
        {"a row clicked", [this](app::TMainForm&) { ClickCell(0, clName); }, QString::fromStdString(a)},
        {"the comparison scope", [](app::TMainForm& f) { f.ShowCompareScope(true); },
         QStringLiteral("全データが比較対象です")},
        {"always on top", [this](app::TMainForm&) { Press("btn3"); }, QStringLiteral(" 最前面に表示します。")},
    };
    app::TMainForm& form = Open();
    Show();
    ChooseAlgorithm(1);  // MD-5
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew: a file unchanged since a fill that read it whole is
        // not read again, and this fill must read.
        Write("a.txt", "abc");
        Sparse("big.bin", uint64_t{512} << 20);
        bool progressShown = false, shownAtOnce = false, keptFromProgress = false;
        WhenReady during([&] { return form.Digests().Running() && !Listed().Row(0).hash.empty(); },
                         [&] {
                             emit form.Digests().Tick();
                             progressShown = StatusPane()->RunTextShown();
                             c.set(form);
                             shownAtOnce = StatusPane()->Text() == c.expected;
                             emit form.Digests().Tick();
                             keptFromProgress = StatusPane()->Text() == c.expected;
                         });
        DropFiles({a, big});
        ASSERT_TRUE(during.ran);
        ASSERT_FALSE(Listed().Row(1).hash.empty()) << "the fill did not end by itself";
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(shownAtOnce);
        EXPECT_TRUE(keptFromProgress);
        EXPECT_EQ(StatusPane()->OwnText(), c.expected);
        EXPECT_TRUE(StatusPane()->Text().startsWith(QStringLiteral("2 ファイル、512.0 MiB、")))
            << qPrintable(StatusPane()->Text());
    }
}

// The rows fill in where the user looks: a row selected and the list
// scrolled during the fill stay so when it ends (here, stopped).
TEST_F(FillRunTest, ThePlaceInTheListStaysThroughTheFill)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 200; ++i) paths.push_back(Write("f" + std::to_string(1000 + i) + ".txt", "abc"));
    paths.push_back(Sparse("zz_big.bin", uint64_t{8} << 30));
    Open();
    Show();
    ChooseAlgorithm(7);  // SHA512: digests every zero of the hole
    int scrolledTo = -1;
    WhenReady scroll([&] { return Listed().RowCount() == 201 && !Listed().Row(150).hash.empty(); },
                     [&] {
                         ClickCell(150, clName);
                         Grid()->scrollTo(GridModel()->index(150, clName));
                         scrolledTo = Grid()->verticalScrollBar()->value();
                         Find<QToolButton>("AbortBtn")->click();
                     });
    DropFiles(paths);
    ASSERT_TRUE(scroll.ran);
    EXPECT_GT(scrolledTo, 0);
    EXPECT_EQ(Grid()->verticalScrollBar()->value(), scrolledTo);
    EXPECT_EQ(Grid()->SelectedRow(), 150);
    EXPECT_TRUE(Grid()->selectionModel()->isRowSelected(150, {}));
    EXPECT_EQ(Column(clName)[200], "zz_big.bin");
}

// The fill on threads gives what the one-thread fill of the core gives,
// row for row, failure for failure, for a tree that holds a file whose
// read fails (a link to /proc/self/mem) and a file gone since it was
// listed, and names those in one box; with CRC-32 the read error ends both
// at the same row, with the error box only.
TEST_F(FillRunTest, RowsAndBoxesEqualTheOneThreadFill)
{
    for (int i = 0; i < 40; ++i) Write("tree/f" + std::to_string(100 + i) + ".txt", std::string(i * 37, 'x'));
    Write("tree/sub/inner.log", "inner");
    std::filesystem::create_symlink("/proc/self/mem", Path("tree/f120a_mem"));
    const std::string gone = Path("tree/f130a_gone.txt");
    Open();
    Show();
    for (int algorithm : {1, 8, 0}) {
        SCOPED_TRACE(algorithm);
        ChooseAlgorithm(algorithm);
        // The list as the drop expands it, and the fill of the core on it,
        // the file gone between the two.
        Write("tree/f130a_gone.txt", "soon gone");
        FileTable expected;
        ExpandNames(expected, {Path("tree")}, true);
        std::filesystem::remove(gone);
        std::vector<std::string> failed;
        FillCallbacks callbacks;
        callbacks.cannotOpen = [&](const std::string& p, int) { failed.push_back(p); };
        callbacks.cannotRead = [&](const std::string& p, int) { failed.push_back(p); };
        DigestEngines engines;
        bool expectedError = false;
        try {
            FillList(expected, engines, AlgorithmIdAt(algorithm), callbacks);
        } catch (const std::exception&) {
            expectedError = true;
        }

        Write("tree/f130a_gone.txt", "soon gone");
        dialogs_.shown.clear();
        WhenRowsListed([&] { std::filesystem::remove(gone); });
        DropFiles({Path("tree")});

        ASSERT_EQ(Listed().StorList, expected.StorList);
        ASSERT_EQ(Listed().RowCount(), expected.RowCount());
        for (int r = 0; r < expected.RowCount(); ++r) {
            const FileRow& got = Listed().Row(r);
            const FileRow& want = expected.Row(r);
            EXPECT_EQ(got.name, want.name) << r;
            EXPECT_EQ(got.hash, want.hash) << r;
            EXPECT_EQ(got.size, want.size) << r;
            EXPECT_EQ(got.icon, want.icon) << r;
            EXPECT_EQ(got.failure, want.failure) << r;
        }
        ASSERT_EQ(dialogs_.Count("message"), failed.empty() ? 0 : 1);
        if (!failed.empty()) {
            const QStringList lines = dialogs_.shown[0].text.split(QLatin1Char('\n'));
            ASSERT_EQ(static_cast<size_t>(lines.size()), failed.size() + 1);
            for (size_t k = 0; k < failed.size(); ++k)
                EXPECT_TRUE(lines[static_cast<qsizetype>(k) + 1].startsWith(QString::fromStdString(failed[k] + " ("))) << k;
        }
        EXPECT_EQ(failed.size(), algorithm == 0 ? 0u : 2u);
        EXPECT_EQ(dialogs_.Count("error"), expectedError ? 1 : 0);
        EXPECT_EQ(expectedError, algorithm == 0);
    }
}

// Several files that cannot be opened among many: when the one box comes,
// every row has its outcome, and the box names the files in the list's
// order.
TEST_F(FillRunTest, TheBoxComesOnceEveryRowIsDoneAndNamesTheFilesInTheListsOrder)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 30; ++i) paths.push_back(Write("f" + std::to_string(10 + i) + ".txt", "abc"));
    const std::vector<int> gone{3, 4, 17, 29};
    Open();
    Show();
    ChooseAlgorithm(1);  // MD-5

    bool allDoneAtBox = false;
    dialogs_.whileMessageShows = [&] {
        allDoneAtBox = true;
        for (int r = 0; r < Listed().RowCount(); ++r) {
            const FileRow& row = Listed().Row(r);
            allDoneAtBox = allDoneAtBox && !row.name.empty() && (row.hash.empty() != row.failure.empty());
        }
    };
    // The files exist when listed and are gone before their digests.
    WhenRowsListed([&] {
        for (int g : gone) std::filesystem::remove(paths[static_cast<size_t>(g)]);
    });
    DropFiles(paths);

    ASSERT_EQ(dialogs_.Count("message"), 1);
    EXPECT_TRUE(allDoneAtBox);
    const QStringList lines = dialogs_.shown[0].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);
    for (size_t k = 0; k < gone.size(); ++k)
        EXPECT_TRUE(lines[static_cast<qsizetype>(k) + 1].startsWith(
            QString::fromStdString(paths[static_cast<size_t>(gone[k])] + " (")))
            << gone[k];
    for (int r = 0; r < 30; ++r) {
        const bool missing = std::find(gone.begin(), gone.end(), r) != gone.end();
        EXPECT_EQ(Listed().Row(r).hash, missing ? "" : "900150983CD24FB0D6963F7D28E17F72") << r;
    }
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 100);
}

// The quit command during a fill stops it first: when the question comes
// no file is read any more. Answered No, the window stays with the rows
// done; answered Yes, it closes.
TEST_F(FillRunTest, QuittingDuringAFillStopsItThenAsks)
{
    const std::string a = Write("a.txt", "abc");
    const std::string big = Sparse("big.bin");
    app::TMainForm& form = Open();
    Show();
    ChooseAlgorithm(7);  // SHA512: digests every zero of the hole
    bool readingAtQuestion = true;
    dialogs_.whileQuestionShows = [&] { readingAtQuestion = form.Digests().Reading(); };

    dialogs_.answerYes = false;
    WhenReady quit([&] { return Listed().RowCount() == 2 && !Listed().Row(0).hash.empty(); },
                   [&] { Press("qExit"); });
    DropFiles({a, big});
    ASSERT_TRUE(quit.ran);
    ASSERT_EQ(dialogs_.Count("question"), 1);
    EXPECT_FALSE(readingAtQuestion);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F", ""}));
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "big.bin"}));

    readingAtQuestion = true;
    dialogs_.answerYes = true;
    WhenReady quitAgain([&] { return Listed().RowCount() == 2 && !Listed().Row(0).hash.empty(); },
                        [&] { Press("qExit"); });
    ChooseAlgorithm(1);
    ASSERT_TRUE(quitAgain.ran);
    EXPECT_EQ(dialogs_.Count("question"), 2);
    EXPECT_FALSE(readingAtQuestion);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Busy());
}

// The window closed while the names of the command line are digested at
// start-up: the fill stops before the question, and Yes ends the program.
TEST_F(FillRunTest, ClosingDuringTheStartUpFillStopsItThenAsks)
{
    const std::string a = Write("a.txt", "abc");
    const std::string big = Sparse("big.bin");
    WriteSettings("[MAINCONFIG]\r\nHASHSTAS=7\r\n");  // SHA512: digests every zero of the hole
    bool readingAtQuestion = true;
    dialogs_.whileQuestionShows = [&] { readingAtQuestion = form_->Digests().Reading(); };
    dialogs_.answerYes = true;
    WhenReady close([&] { return form_ && Listed().RowCount() == 2 && !Listed().Row(0).hash.empty(); },
                    [&] { form_->close(); });
    app::TMainForm& form = Open({a, big});
    ASSERT_TRUE(close.ran);
    EXPECT_EQ(dialogs_.Count("question"), 1);
    EXPECT_FALSE(readingAtQuestion);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Busy());
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "big.bin"}));
    EXPECT_EQ(Column(clHash)[1], "");
}

// While a fill runs, a drop on the list, the open dialog, clearing,
// deleting, checking, sorting and a drop on the comparison field change
// nothing.
TEST_F(FillRunTest, CommandsThatChangeTheListWaitForTheFill)
{
    const std::string a = Write("a.txt", "abc");
    const std::string big = Sparse("big.bin");
    const std::string other = Write("other.txt", "123");
    app::TMainForm& form = Open();
    Show();
    ChooseAlgorithm(7);  // SHA512: digests every zero of the hole
    dialogs_.openAnswers.push_back(std::vector<std::string>{other});

    bool listDropTaken = true;
    bool fieldDropTaken = true;
    WhenReady meddle([&] { return Listed().RowCount() == 2 && !Listed().Row(0).hash.empty(); },
                     [&] {
                         DropFiles({other});
                         listDropTaken = dropAccepted_;
                         ChooseMenuItem(QStringLiteral("ファイルの読込み (&L)"));
                         ChooseMenuItem(QStringLiteral("リストを消去 (&E)"));
                         ChooseMenuItem(QStringLiteral("選択を消去 (&D)"));
                         Press("btn4");
                         DoubleClickCell(0, clName);
                         Grid()->horizontalHeader()->sectionClicked(clName);
                         DropFiles({other}, Find<QLineEdit>("DiffEdit"));
                         fieldDropTaken = dropAccepted_;
                         Press("AbortBtn");
                     });
    DropFiles({a, big});
    ASSERT_TRUE(meddle.ran);
    EXPECT_FALSE(listDropTaken);
    EXPECT_FALSE(fieldDropTaken);
    QApplication::processEvents();
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{a, big}));
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "big.bin"}));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false}));
    EXPECT_EQ(dialogs_.openAnswers.size(), 1u);  // the open dialog never came
    EXPECT_TRUE(Find<QToolButton>("btn4")->isEnabled());
    EXPECT_TRUE(form.LastComparison().TargetPath.empty());
    EXPECT_TRUE(dialogs_.shown.empty());
}

// The comparison's digest of a dropped file runs off the window thread too,
// and stops the same way: the field keeps the name, nothing is compared.
// A comparison stops from the button and from Esc alike.
TEST_F(FillRunTest, AComparisonCanBeStopped)
{
    struct Way {
        const char* what;
        std::function<void()> stop;
    };
    const Way ways[] = {
        {"AbortBtn", [this] { Find<QAbstractButton>("AbortBtn")->click(); }},
        {"Esc", [this] { QTest::keyClick(Grid(), Qt::Key_Escape); }},
    };
    const std::string a = Write("a.txt", "abc");
    const std::string big = Sparse("big.bin");
    app::TMainForm& form = Open({a});
    Show();
    form.activateWindow();
    Grid()->setFocus();
    ChooseAlgorithm(5);  // SHA256
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        WhenReady stop([&] { return form.Digests().Running() && form.Digests().Figures().bytesDone > 0; },
                       [&] { way.stop(); });
        DropFiles({big}, Find<QLineEdit>("DiffEdit"));
        ASSERT_TRUE(stop.ran);
        EXPECT_EQ(Find<QLineEdit>("DiffEdit")->text(), QStringLiteral("big.bin"));
        EXPECT_EQ(StatusPane()->Text(), QStringLiteral("比較を中止しました"));
        EXPECT_EQ(form.LastComparison().TargetPath, big);
        EXPECT_TRUE(form.LastComparison().TargetDigest.empty());
        EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());
        EXPECT_EQ(Listed().Row(0).icon, 10);  // no mark
        EXPECT_FALSE(form.Busy());
    }
}

}  // namespace
}  // namespace kelvash::test
