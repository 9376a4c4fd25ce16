// Always on top, the splitter's hot spot, and the tooltip of a cell whose
// text does not fit.
#include <QGroupBox>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>

#include "app/locked_splitter.h"
#include "gui/status_panes.h"
#include "platform/qt/topmost.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using WindowControlsTest = WindowTest;

// Each click of btn3 flips staying on top and sets its own status text. Visibility is checked too,
// because changing a Qt window's flags hides it until it is shown again.
TEST_F(WindowControlsTest, AlwaysOnTopTogglesWithItsStatusTexts)
{
    app::TMainForm& form = Open();
    Show();
    Find<QPushButton>("btn3")->click();
    EXPECT_TRUE(qt::IsTopmost(form));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral(" 最前面に表示します。"));
    {
        // The window's context menu holds a single checkable item whose check follows the state
        // the button set.
        std::unique_ptr<QMenu> menu(form.createPopupMenu());
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("最前面に表示"));
        EXPECT_TRUE(menu->actions()[0]->isChecked());
    }
    Find<QPushButton>("btn3")->click();
    EXPECT_FALSE(qt::IsTopmost(form));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral(" 最前面表示を解除しました。"));

    // The menu item flips the same state and leaves the status text.
    std::unique_ptr<QMenu> menu(form.createPopupMenu());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    menu->actions()[0]->trigger();
    EXPECT_TRUE(qt::IsTopmost(form));
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral(" 最前面表示を解除しました。"));
}

TEST_F(WindowControlsTest, HotSpotCollapsesAndRestoresTheLeftPane)
{
    Open();
    Show();
    const int gridWidth = Grid()->width();
    QWidget* bar = Find<app::TLockedSplitter>("RzSplitter1")->Bar();
    // The bar is 7 pixels wide, and only its hot spot answers a click.
    EXPECT_EQ(bar->width(), 7);

    Click(bar, QPoint(3, 2));  // the bar outside its hot spot: nothing
    EXPECT_FALSE(Find<app::TLockedSplitter>("RzSplitter1")->Collapsed());

    // Collapsing hides the algorithm group and gives its room to the grid; processEvents lets the
    // layout take the new sizes before they are read.
    Click(bar, Find<app::TLockedSplitter>("RzSplitter1")->HotSpot().center());
    QApplication::processEvents();
    EXPECT_TRUE(Find<app::TLockedSplitter>("RzSplitter1")->Collapsed());
    EXPECT_FALSE(Find<QGroupBox>("HashGrop")->isVisible());
    EXPECT_GT(Grid()->width(), gridWidth);

    Click(bar, Find<app::TLockedSplitter>("RzSplitter1")->HotSpot().center());
    QApplication::processEvents();
    EXPECT_TRUE(Find<QGroupBox>("HashGrop")->isVisible());
    // A second click on the hot spot gives the grid back exactly its former width.
    EXPECT_EQ(Grid()->width(), gridWidth);
}

TEST_F(WindowControlsTest, ACellShowsItsWholeTextAsATooltipOnlyWhenItDoesNotFit)
{
    const std::string longName = Write(std::string(60, 'n') + ".txt", "");
    const std::string shortName = Write("s.txt", "");
    Open({longName, shortName});
    Show();
    // Sends the help event a hovering mouse would send, at the centre of the row's name cell, and
    // reads the tooltip only when one is shown, else an empty string.
    auto tipAt = [&](int row) {
        const QPoint at = CellCenter(row, clName);
        QHelpEvent help(QEvent::ToolTip, at, Grid()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(Grid()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The short one first: a tooltip once shown fades out slowly.
    EXPECT_EQ(tipAt(1), QString());
    // Sixty letters plus the extension do not fit the name column, so the tooltip holds the whole
    // name.
    EXPECT_EQ(tipAt(0), QString::fromStdString(std::string(60, 'n') + ".txt"));
}

}  // namespace
}  // namespace kelvash::test
