// What a fill tells as it goes and when it ends: the bar by bytes, the
// progress read whole in the status pane, the pane's line of what was
// done, and the reason of a file that could not be read in the detail
// window.
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "app/fill_report.h"
#include "core/digest_progress.h"
#include "gui/digest_runner.h"
#include "support/interface_texts.h"
#include "support/modal_window.h"
#include "tests/app/window_fixture.h"
#include "views/view_form.h"

namespace kelvash::test {
namespace {

// The figures of a long run: many files, GiB, a time left past the hour.
ProgressFigures LongRun()
{
    ProgressFigures f;
    f.filesDone = 12345;
    f.filesTotal = 67890;
    f.bytesDone = (uint64_t{1234} << 30) + (uint64_t{567} << 20);
    f.bytesTotal = uint64_t{2047} << 30;
    f.bytesPerSecond = 1234.0e6;
    f.secondsLeft = 3 * 3600 + 59 * 60 + 58;
    f.bytesCounted = true;
    return f;
}

using FillReportLanguage = InEachLanguage<WindowTest>;

// The run of the report: 307 files, 1.2 GiB of 2.0 GiB.
ProgressFigures ReportedRun()
{
    ProgressFigures f;
    f.filesDone = 300;
    f.filesTotal = 307;
    f.bytesDone = uint64_t{1229} << 20;
    f.bytesTotal = uint64_t{2} << 30;
    f.bytesPerSecond = 123.0e6;
    f.secondsLeft = 7;
    f.bytesCounted = true;
    return f;
}

// At the window's first size the progress is read whole, the time left
// included; figures far larger lose the speed, never the time left. The
// text pane, not the bar, takes what the window grows by.
TEST_P(FillReportLanguage, TheProgressIsReadWholeAndThePaneTakesTheFreeWidth)
{
    app::TMainForm& form = Open();
    Show();
    const QStringList forms = gui::ProgressTexts(ReportedRun());
    ASSERT_EQ(forms.size(), 3);
    EXPECT_EQ(forms[0], English() ? QStringLiteral("300/307 1.2 GiB/2.0 GiB 123 MB/s, 0:07 left")
                                  : QStringLiteral("300/307 1.2 GiB/2.0 GiB 123 MB/s 残り0:07"));
    StatusPane()->BeginRun();
    StatusPane()->ShowProgress(forms);
    EXPECT_EQ(StatusPane()->ShownText(), forms[0]);
    const QStringList large = gui::ProgressTexts(LongRun());
    StatusPane()->ShowProgress(large);
    EXPECT_TRUE(StatusPane()->ShownText() == large[0] || StatusPane()->ShownText() == large[1])
        << qPrintable(StatusPane()->ShownText());
    EXPECT_TRUE(StatusPane()->ShownText().endsWith(English() ? QStringLiteral("3:59:58 left") : QStringLiteral("残り3:59:58")));

    auto* bar = Find<gui::TProgressPane>("Prog1");
    const int paneWidth = StatusPane()->width();
    const int barWidth = bar->width();
    EXPECT_GT(paneWidth, 2 * barWidth);
    form.resize(form.width() + 300, form.height());
    QApplication::processEvents();
    EXPECT_EQ(bar->width(), barWidth);
    EXPECT_GE(StatusPane()->width(), paneWidth + 290);
}

// A pane too narrow for the whole text shows the longest form that fits:
// the speed goes before the time left; the narrowest cuts the last form.
TEST_F(WindowTest, ANarrowPaneDropsTheSpeedBeforeTheTimeLeft)
{
    Open();
    Show();
    const QStringList forms = gui::ProgressTexts(LongRun());
    gui::TStatusText pane;
    pane.BeginRun();
    pane.ShowProgress(forms);
    const QFontMetrics metrics = pane.fontMetrics();
    for (int k = 0; k < forms.size(); ++k) {
        pane.resize(metrics.horizontalAdvance(forms[k]) + 12, 19);
        EXPECT_EQ(pane.ShownText(), forms[k]) << k;
    }
    pane.resize(40, 19);
    EXPECT_TRUE(pane.ShownText().endsWith(QChar(0x2026))) << qPrintable(pane.ShownText());
    // Without the byte total: files and speed, then files alone.
    ProgressFigures early = LongRun();
    early.bytesTotal = 0;
    EXPECT_EQ(gui::ProgressTexts(early), QStringList({QStringLiteral("12345/67890 1234 MB/s"), QStringLiteral("12345/67890")}));
}

// After a fill the pane tells the files, their bytes in the list's units
// and the time taken, until the next text.
TEST_P(FillReportLanguage, ThePaneTellsWhatTheFillDid)
{
    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", std::string(1536, 'x'));
    Open({a});
    EXPECT_TRUE(StatusPane()->Text().startsWith(English() ? QStringLiteral("1 file, 3 B, 0:0")
                                                          : QStringLiteral("1 ファイル、3 B、0:0")))
        << qPrintable(StatusPane()->Text());
    DropFiles({a, b});
    EXPECT_TRUE(StatusPane()->Text().startsWith(English() ? QStringLiteral("2 files, 1.5 KiB, 0:0")
                                                          : QStringLiteral("2 ファイル、1.5 KiB、0:0")))
        << qPrintable(StatusPane()->Text());
    ClickCell(0, clName);
    EXPECT_EQ(StatusPane()->Text(), QString::fromStdString(a));
}

INSTANTIATE_TEST_SUITE_P(Languages, FillReportLanguage, BothLanguages(), LanguageName);

TEST(FillReport, SummaryCountsTheRowsSizesAndTime)
{
    FileTable table;
    table.AppendRows(4);
    const char* sizes[] = {"2147483648", "3", "", "1073741821"};  // a row not reached has none
    for (int r = 0; r < 4; ++r) table.Row(r).size = sizes[r];
    EXPECT_EQ(app::FillSummary(4, table, 4400), QStringLiteral("4 ファイル、3.0 GiB、0:04"));
    EXPECT_EQ(app::FillSummary(1, table, 61600), QStringLiteral("1 ファイル、2.0 GiB、1:02"));
}

// The bar counts bytes: with ten small files done beside a large one being
// read, it shows the bytes' share, far below the rows' share, and it moves
// while the large file is read.
TEST_F(WindowTest, TheBarFollowsTheBytesOfALargeFile)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) paths.push_back(Write("s" + std::to_string(i) + ".txt", "abc"));
    const std::string big = Write("zz_big.bin", "");
    std::filesystem::resize_file(big, uint64_t{16} << 30);  // a hole: no disk space
    paths.push_back(big);
    app::TMainForm& form = Open();
    Show();
    ChooseItem("HashGrop", 7);  // SHA512
    auto* bar = Find<gui::TProgressPane>("Prog1");

    int percent = -1;
    int expected = -1;
    bool ran = false;
    QTimer poll;
    const auto start = std::chrono::steady_clock::now();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return poll.stop();
        if (!form.Digests().Running()) return;
        const ProgressFigures f = form.Digests().Figures();
        if (!f.bytesCounted || f.filesDone < 10 || f.bytesDone < (uint64_t{256} << 20)) return;
        poll.stop();
        ran = true;
        emit form.Digests().Tick();
        percent = bar->Percent();
        expected = ProgressPercent(form.Digests().Figures());
        Find<QToolButton>("AbortBtn")->click();
    });
    poll.start(5);
    DropFiles(paths);
    ASSERT_TRUE(ran);
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 50);  // the rows' share is 10 of 11
    EXPECT_LE(percent, expected);
    EXPECT_GE(percent, expected - 2);
}

// The detail window of a row that could not be read says why; that of a
// row with a digest has no such line.
TEST_F(WindowTest, TheDetailWindowTellsWhyARowHasNoDigest)
{
    const std::string a = Write("a.txt", "abc");
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Open();
    Show();
    ChooseAlgorithm(1);  // MD-5
    DropFiles({a, fifo});
    struct Seen {
        bool shown = false;
        bool labelVisible = false;
        QString label;
        QString digest;
    };
    const auto detailOf = [this](int row) {
        Seen seen;
        ClickCell(row, clName);
        WhenModalShows([&](QWidget* modal) {
            auto* view = qobject_cast<views::TViewForm*>(modal);
            if (!view) return;
            seen.shown = true;
            auto* label = view->findChild<QLabel*>(QStringLiteral("FailureLabel"));
            seen.labelVisible = label && label->isVisibleTo(view);
            if (label) seen.label = label->text();
            seen.digest = view->Memo1->toPlainText();
        });
        Find<QToolButton>("RzToolButton3")->click();
        return seen;
    };
    const Seen failed = detailOf(1);
    ASSERT_TRUE(failed.shown);
    EXPECT_TRUE(failed.labelVisible);
    EXPECT_EQ(failed.label, QStringLiteral("開けません: I/O エラー (通常のファイルではありません)"));
    EXPECT_EQ(failed.digest, QString());
    const Seen read = detailOf(0);
    ASSERT_TRUE(read.shown);
    EXPECT_FALSE(read.labelVisible);
    EXPECT_EQ(read.digest, QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
}

}  // namespace
}  // namespace kelvash::test
