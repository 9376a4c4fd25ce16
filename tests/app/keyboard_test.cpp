// The window from the keyboard: Tab leaves the list, Space checks, Enter
// opens the details, the pop-up keys, the menus' shortcuts (delete, select
// all, copy the digests, a folder), the pause before an algorithm reached
// with the arrow keys, and the names screen readers say.
#include <QAccessible>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/bar_menu.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

// Keyboard tests that need rows get three listed files with the window active and the list
// focused. Without focus, the key clicks would not reach the grid.
class KeyboardTest : public WindowTest {
protected:
    // a.txt ("abc", CRC-32 352441C2), b.txt ("b"), c.txt ("c"), the list focused.
    app::TMainForm& OpenWithThreeFiles()
    {
        app::TMainForm& form = Open({Write("a.txt", "abc"), Write("b.txt", "b"), Write("c.txt", "c")});
        Show();
        QApplication::setActiveWindow(&form);
        Grid()->setFocus();
        QApplication::processEvents();
        return form;
    }
    // Settle after every key lets the command the key started finish before the test checks its
    // effects.
    void Key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(to, key, modifiers);
        Settle();
    }
};

TEST_F(KeyboardTest, TabShiftTabAndCtrlTabLeaveTheList)
{
    OpenWithThreeFiles();
    ASSERT_TRUE(Grid()->hasFocus());
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Tab, Qt::ControlModifier},
    };
    for (const auto& [key, modifiers] : keys) {
        // Focus goes back to the list before each key, because the key before it moved focus away.
        Grid()->setFocus();
        const QModelIndex before = Grid()->currentIndex();
        Key(Grid(), key, modifiers);
        EXPECT_FALSE(Grid()->hasFocus()) << key << " " << modifiers;
        EXPECT_EQ(Grid()->currentIndex(), before) << "the key moved the current cell";
    }
}

TEST_F(KeyboardTest, SpaceTogglesTheSelectedRowsCheck)
{
    OpenWithThreeFiles();
    // Down moves the selection from row 0 to row 1, so Space acts on the middle row only.
    Key(Grid(), Qt::Key_Down);
    ASSERT_EQ(Grid()->SelectedRow(), 1);
    Key(Grid(), Qt::Key_Space);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
    Key(Grid(), Qt::Key_Space);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false}));
}

TEST_F(KeyboardTest, DeleteRemovesTheSelectedRows)
{
    OpenWithThreeFiles();
    const std::vector<std::string> paths = Listed().StorList;
    // The first row, then the third added to the selection with Ctrl.
    ClickCell(0, clName);
    // Ctrl-click adds row 2 to the row 0 selection, so Delete removes the first and last rows.
    // StorList keeps only b.txt's path.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(2, clName));
    Key(Grid(), Qt::Key_Delete);
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{paths[1]}));
}

TEST_F(KeyboardTest, CtrlCCopiesOneDigestAloneAndSeveralAsSumLines)
{
    OpenWithThreeFiles();
    QApplication::clipboard()->clear();
    // Only row 0 is selected, so the copy is its bare digest. After Ctrl+A, each row becomes
    // "digest, two spaces, name, newline".
    Key(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("352441C2"));

    Key(Grid(), Qt::Key_A, Qt::ControlModifier);
    Key(Grid(), Qt::Key_C, Qt::ControlModifier);
    const std::vector<std::string> digests = Column(clHash);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              digests[0] + "  a.txt\n" + digests[1] + "  b.txt\n" + digests[2] + "  c.txt\n");
}

TEST_F(KeyboardTest, MenuKeyAndShiftF10OpenThePopUpAtTheSelectedRow)
{
    OpenWithThreeFiles();
    Key(Grid(), Qt::Key_Down);
    const QPoint rowCentre = Grid()->viewport()->mapToGlobal(CellCenter(1, clName));
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QTest::keyClick(Grid(), key, modifiers);
        QApplication::processEvents();
        EXPECT_TRUE(Find<app::TBarMenu>("Pmenu1")->isVisible()) << key;
        // The pop-up's top may lie anywhere within one row height of the selected row's centre.
        EXPECT_NEAR(Find<app::TBarMenu>("Pmenu1")->pos().y(), rowCentre.y(), Grid()->rowHeight(1)) << key;
        Find<app::TBarMenu>("Pmenu1")->close();
        QApplication::processEvents();
    }
    // F10 alone is not the pop-up's key.
    QTest::keyClick(Grid(), Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_FALSE(Find<app::TBarMenu>("Pmenu1")->isVisible());
}

TEST_F(KeyboardTest, EnterOpensTheDetailWindowOfTheSelectedRow)
{
    OpenWithThreeFiles();
    QString opened;
    // The zero-delay timer fires inside the modal dialog's own event loop, which Enter starts. It
    // records the dialog's class and closes the dialog, so keyClick can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    Key(Grid(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringLiteral("kelvash::views::TViewForm"));
}

TEST_F(KeyboardTest, TheMenusShowTheirShortcutsAndEveryItemHasAMnemonic)
{
    app::TMainForm& form = Open();
    std::map<QString, QString> shortcuts;
    // The pop-up's items are checked for mnemonics, but their shortcuts are not recorded.
    std::vector<QMenu*> menus{Find<app::TBarMenu>("Pmenu1")};
    for (QAction* top : form.menuBar()->actions()) {
        EXPECT_TRUE(top->text().contains(QLatin1Char('&'))) << top->text().toStdString();
        if (top->menu()) menus.push_back(top->menu());
    }
    for (QMenu* menu : menus)
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            EXPECT_TRUE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();
            if (menu != Find<app::TBarMenu>("Pmenu1")) shortcuts[a->text()] = a->shortcut().toString(QKeySequence::PortableText);
        }
    const std::pair<const char*, const char*> expected[] = {
        {"ファイルの読込み (&L)", "Ctrl+O"}, {"フォルダーの読込み (&O)", "Ctrl+Shift+O"},
        {"選択を消去 (&D)", "Del"},          {"すべて選択 (&A)", "Ctrl+A"},
        {"ハッシュ値をコピー (&H)", "Ctrl+C"}, {"終了 (&X)", "Ctrl+Q"},
    };
    // A caption missing from the menus reads as an empty shortcut through operator[], so the
    // expectation fails.
    for (const auto& [caption, keys] : expected)
        EXPECT_EQ(shortcuts[QString::fromUtf8(caption)], QString::fromLatin1(keys)) << caption;
}

TEST_F(KeyboardTest, OpenAFolderListsItsFiles)
{
    Open();
    Write("tree/one.txt", "1");
    Write("tree/sub/two.txt", "2");
    dialogs_.folderAnswers.push_back(Path("tree"));
    ChooseMenuItem(QStringLiteral("フォルダーの読込み (&O)"));
    Settle();
    std::vector<std::string> names = Column(clName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.txt"}));

    // Cancelled: the list stays.
    ChooseMenuItem(QStringLiteral("フォルダーの読込み (&O)"));
    Settle();
    EXPECT_EQ(Listed().RowCount(), 2);
}

TEST_F(KeyboardTest, ArrowKeysThroughTheAlgorithmsRunOnceAfterThePause)
{
    app::TMainForm& form = OpenWithThreeFiles();
    QSignalSpy started(&form.Digests(), &gui::TDigestRunner::Started);
    const QList<QAbstractButton*> items = Find<QButtonGroup>("HashGropItems")->buttons();
    items[0]->setFocus();
    // Two Down steps move the check from algorithm 0 to 2. Only the last one may start a digest,
    // and only after the pause.
    QTest::keyClick(items[0], Qt::Key_Down);
    QTest::keyClick(items[1], Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(CheckedAlgorithm(), 2);
    EXPECT_EQ(started.count(), 0) << "a step of the keys ran at once";
    QElapsedTimer clock;
    clock.start();
    while (started.count() == 0 && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    Settle();
    EXPECT_EQ(started.count(), 1);
    EXPECT_GE(clock.elapsed(), app::TMainForm::kAlgorithmPauseMs / 2);

    // A click runs at once.
    items[1]->click();
    // The click starts digesting with no pause: the count reaches 2 before any events are
    // processed.
    EXPECT_EQ(started.count(), 2);
    Settle();
}

TEST_F(KeyboardTest, AnotherAlgorithmDuringAFillStopsItAndFillsAgain)
{
    const std::string big = Write("big.bin", std::string(64 << 20, 'x'));
    app::TMainForm& form = Open();
    DropFiles({big}, nullptr, false);
    ASSERT_TRUE(form.Busy());
    ASSERT_TRUE(Find<QGroupBox>("HashGrop")->isEnabled());
    Find<QButtonGroup>("HashGropItems")->button(1)->click();  // MD-5
    Settle();
    // An MD-5 digest in hex has 32 characters. This shows that the new algorithm filled the row
    // once the first fill was stopped.
    EXPECT_EQ(Column(clHash)[0].size(), 32u);
    EXPECT_EQ(CheckedAlgorithm(), 1);
}

TEST_F(KeyboardTest, PictureButtonsTheListAndTheComparisonFieldHaveAccessibleNames)
{
    Open();
    for (const char* name : {"btn1", "btn2", "btn4", "btn5", "btn6", "NextGrid1", "DiffEdit", "AbortBtn"}) {
        QWidget* w = Find(name);
        // A missing widget stops this test before its accessible interface is queried.
        ASSERT_NE(w, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << name;
    }
}

}  // namespace
}  // namespace kelvash::test
