// The list's column widths on the grid alone: the size column fits the
// widest size listed, the name column fills the grid's free width, a width
// dragged by the user wins and is stored, a double click on the edge gives
// the column back.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/column_widths.h"
#include "app/file_list_model.h"
#include "app/grid_delegate.h"
#include "app/next_grid.h"
#include "core/settings_file.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

constexpr int kDesignSizeWidth = 63;
constexpr int kDesignNameWidth = 109;

class ColumnWidthsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        model_ = std::make_unique<app::TFileListModel>(table_);
        grid_ = std::make_unique<app::TNextGrid>(model_.get());
        grid_->resize(600, 300);
        grid_->show();
        QApplication::processEvents();
    }

    void List(const std::vector<std::string>& sizes)
    {
        table_.Clear();
        table_.AppendRows(static_cast<int>(sizes.size()));
        for (size_t i = 0; i < sizes.size(); ++i) {
            FileRow& row = table_.Row(static_cast<int>(i));
            row.name = "f" + std::to_string(i);
            row.size = sizes[i];
            table_.StorList.push_back("/p/" + row.name);
        }
        model_->Reload();
        QApplication::processEvents();
    }

    int Width(int column) const { return grid_->columnWidth(column); }
    int Total() const
    {
        int total = 0;
        for (int c = 0; c < kColumnCount; ++c) total += Width(c);
        return total;
    }

    // Every size cell shows its whole text: no elision by the delegate.
    void ExpectSizesWhole() const
    {
        const QFontMetrics metrics(grid_->font());
        for (int r = 0; r < table_.RowCount(); ++r) {
            const QString text = QString::fromStdString(table_.Row(r).size);
            const int room = grid_->visualRect(model_->index(r, clSize)).width() - 2 * app::kCellTextMargin;
            EXPECT_LE(metrics.horizontalAdvance(text), room) << text.toStdString();
        }
    }

    // Mouse events at the right edge of column on the header.
    QPoint Edge(int column) const
    {
        const QHeaderView* header = grid_->horizontalHeader();
        return {header->sectionViewportPosition(column) + header->sectionSize(column) - 1, header->height() / 2};
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* area = grid_->horizontalHeader()->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(area->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }

    // Drags the right edge of column by dx, as the user does.
    void DragEdge(int column, int dx)
    {
        const QPoint from = Edge(column);
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step) Send(QEvent::MouseMove, from + QPoint(dx * step / 4, 0), Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
        QApplication::processEvents();
    }

    void DoubleClickEdge(int column)
    {
        const QPoint at = Edge(column);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        QApplication::processEvents();
    }

    FileTable table_;
    std::unique_ptr<app::TFileListModel> model_;
    std::unique_ptr<app::TNextGrid> grid_;
};

TEST_F(ColumnWidthsTest, TheSizeColumnFitsTheWidestSizeListed)
{
    const struct {
        const char* what;
        std::vector<std::string> sizes;
    } lists[] = {
        {"small sizes keep the window's width", {"1", "12", "3"}},
        {"two GiB", {"1", "1048576", "12", "2147483648", "3"}},
        {"the largest 64-bit size", {"0", "18446744073709551615"}},
        {"back to small ones", {"5", "20"}},
        {"nothing listed", {}},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.what);
        List(list.sizes);
        ExpectSizesWhole();
        EXPECT_GE(Width(clSize), kDesignSizeWidth);
        // Fitted, not merely wide: no more than a few pixels beyond the text.
        const QFontMetrics metrics(grid_->font());
        int widest = 0;
        for (const std::string& s : list.sizes)
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(s)));
        EXPECT_LE(Width(clSize), std::max(kDesignSizeWidth, widest + 12));
    }
}

TEST_F(ColumnWidthsTest, RowsFilledOneByOneGrowTheSizeColumnAndADeletionShrinksIt)
{
    List({"", "", ""});
    EXPECT_EQ(Width(clSize), kDesignSizeWidth);
    const char* sizes[] = {"7", "5000000000000", "9"};
    for (int r = 0; r < 3; ++r) {
        table_.Row(r).size = sizes[r];
        model_->RowsChanged(r, r);  // as a fill shows its rows
    }
    ExpectSizesWhole();
    const int grown = Width(clSize);
    EXPECT_GT(grown, kDesignSizeWidth);
    model_->DeleteRow(1);
    EXPECT_EQ(Width(clSize), kDesignSizeWidth);
}

TEST_F(ColumnWidthsTest, TheNameColumnTakesTheFreeWidth)
{
    List({"1", "2147483648"});
    const int widths[] = {900, 1400, 700, 200};
    for (const int w : widths) {
        SCOPED_TRACE(w);
        grid_->resize(w, 300);
        QApplication::processEvents();
        const int free = grid_->viewport()->width() - (Total() - Width(clName));
        EXPECT_EQ(Width(clName), std::max(kDesignNameWidth, free));
        if (free >= kDesignNameWidth) {
            EXPECT_EQ(Total(), grid_->viewport()->width());
        }
    }
    // A wider digest column takes its room from the name column.
    grid_->resize(1400, 300);
    QApplication::processEvents();
    const int before = Width(clName);
    grid_->Widths().SetAutomaticWidth(clHash, Width(clHash) + 100);
    EXPECT_EQ(Width(clName), before - 100);
}

TEST_F(ColumnWidthsTest, AWidthTheUserDragsWinsUntilTheEdgeIsDoubleClicked)
{
    List({"1", "12"});
    DragEdge(clSize, 40);
    const int dragged = Width(clSize);
    EXPECT_GT(dragged, kDesignSizeWidth + 20);
    EXPECT_EQ(grid_->Widths().UserWidth(clSize), dragged);

    // Neither a larger size nor a new list changes it (the cell elides).
    List({"1", "18446744073709551615000"});
    EXPECT_EQ(Width(clSize), dragged);
    // The name column filled the room the drag left once it ended.
    EXPECT_EQ(Total(), grid_->viewport()->width());

    // The digest column dragged narrower keeps its width through an
    // algorithm's; the program's width is shown again after a double click.
    DragEdge(clHash, -30);
    const int hash = Width(clHash);
    grid_->Widths().SetAutomaticWidth(clHash, 750);
    EXPECT_EQ(Width(clHash), hash);
    EXPECT_EQ(grid_->Widths().AutomaticWidth(clHash), 750);
    DoubleClickEdge(clHash);
    EXPECT_EQ(Width(clHash), 750);
    EXPECT_EQ(grid_->Widths().UserWidth(clHash), 0);

    DoubleClickEdge(clSize);
    EXPECT_EQ(grid_->Widths().UserWidth(clSize), 0);
    ExpectSizesWhole();
    EXPECT_GT(Width(clSize), dragged);
}

TEST_F(ColumnWidthsTest, ANameWidthTheUserSetsIsItsLeast)
{
    List({"1"});
    grid_->resize(600, 300);
    QApplication::processEvents();
    DragEdge(clName, 500);
    const int set = grid_->Widths().UserWidth(clName);
    EXPECT_GT(set, 500);
    EXPECT_EQ(Width(clName), set);  // wider than the grid: it scrolls
    grid_->resize(set + 600, 300);
    QApplication::processEvents();
    EXPECT_EQ(Total(), grid_->viewport()->width());  // and fills a grid grown past it
}

// The stored widths: what is read, and what is written.
TEST_F(ColumnWidthsTest, StoredWidthsAreTakenWhenTheyCanBeWidths)
{
    const struct {
        const char* value;
        int taken;  // 0: the program's width
    } cases[] = {
        {"200", 200}, {"0x40", 64}, {"16", 16}, {"8192", 8192}, {"0", 0},
        {"-5", 0},    {"15", 0},    {"8193", 0}, {"wide", 0},    {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        app::TNextGrid grid(model_.get());
        TIniSettings settings;
        settings.LoadText(std::string("[MAINCONFIG]\r\nSIZEWIDTH=") + c.value + "\r\n");
        grid.Widths().Restore(settings, "MAINCONFIG");
        EXPECT_EQ(grid.Widths().UserWidth(clSize), c.taken);
        if (c.taken) {
            EXPECT_EQ(grid.columnWidth(clSize), c.taken);
        }
    }
}

TEST_F(ColumnWidthsTest, OnlyWidthsTheUserSetAreWritten)
{
    TIniSettings untouched;
    untouched.LoadText("[MAINCONFIG]\r\nLOSTATS=1\r\n");
    grid_->Widths().Store(untouched, "MAINCONFIG");
    EXPECT_EQ(untouched.Text(), "[MAINCONFIG]\r\nLOSTATS=1\r\n\r\n");  // a file without the keys stays so

    TIniSettings settings;
    settings.LoadText("[MAINCONFIG]\r\nNAMEWIDTH=300\r\nHASHWIDTH=120\r\n");
    grid_->Widths().Restore(settings, "MAINCONFIG");
    DoubleClickEdge(clName);  // given back: stored as 0, read back as the program's
    DragEdge(clSize, 30);
    grid_->Widths().Store(settings, "MAINCONFIG");
    EXPECT_EQ(settings.ReadInteger("MAINCONFIG", "NAMEWIDTH", -1), 0);
    EXPECT_EQ(settings.ReadInteger("MAINCONFIG", "HASHWIDTH", -1), 120);
    EXPECT_EQ(settings.ReadInteger("MAINCONFIG", "SIZEWIDTH", -1), Width(clSize));
    EXPECT_EQ(settings.ReadInteger("MAINCONFIG", "CHKWIDTH", -1), -1);
    EXPECT_EQ(settings.ReadInteger("MAINCONFIG", "ICONWIDTH", -1), -1);
}

// Through the window: the stored digest width survives a fill of another
// algorithm and the quit stores it again.
class ColumnWidthsWindowTest : public WindowTest {};

TEST_F(ColumnWidthsWindowTest, AStoredWidthIsRestoredAndStoredAgain)
{
    WriteSettings("[MAINCONFIG]\r\nHASHWIDTH=200\r\n[SUBCONFIG]\r\nQUITCHK=1\r\n");
    Open({Write("a.txt", "abc")});
    Show();
    EXPECT_EQ(Grid()->columnWidth(clHash), 200);
    ChooseAlgorithm(7);
    EXPECT_EQ(Grid()->columnWidth(clHash), 200);
    ClickButton("qExit");
    Destroy();
    ExpectStored(settings_, {{"MAINCONFIG", "HASHWIDTH", 200}});
    EXPECT_EQ(ReadFile(settings_).find("SIZEWIDTH"), std::string::npos);
}

}  // namespace
}  // namespace kelvash::test
