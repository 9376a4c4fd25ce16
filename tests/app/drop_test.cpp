// Files and folders dropped on the list, and the open dialog.
#include <QCheckBox>
#include <QLineEdit>

#include "gui/status_panes.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using DropTest = WindowTest;

// With chk1 left as it starts, a drop replaces the list; once chk1 is unchecked, a drop appends
// and every row, old ones included, is digested again.
TEST_F(DropTest, NewListCheckedReplacesUncheckedAppendsAndRecomputes)
{
    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", "123456789");
    Open();
    Show();

    DropFiles({a});
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{a}));
    // Checking row 0 here shows that a later drop clears every row's check.
    GridModel()->ToggleCheck(0);

    DropFiles({b});
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{b}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"CBF43926"}));

    Find<QCheckBox>("chk1")->setChecked(false);
    GridModel()->ToggleCheck(0);
    // Rewriting b.txt to "abc" turns its digest from CBF43926 into 352441C2, so a kept row is
    // recomputed, not carried over.
    Write("b.txt", "abc");  // changed since it was listed: computed again
    // Dropping a twice lists it twice: duplicates are not merged.
    DropFiles({a, a});
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{b, a, a}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"352441C2", "352441C2", "352441C2"}));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(GridModel()->rowCount(), 3);
    // The bar ends at 100 once the fill is done.
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 100);
}

// A dropped folder adds its own files before those of its subfolders, skips dot-named files and
// folders, and the dropped file after it keeps its drop order.
TEST_F(DropTest, FolderListsItsVisibleFilesOwnEntriesFirst)
{
    Write("top/a.txt", "a");
    Write("top/.hidden", "h");
    Write("top/S/b.txt", "b");
    Write("top/.dot/c.txt", "c");
    const std::string file = Write("z.ini", "");
    Open();
    Show();

    DropFiles({Path("top"), file});
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{Path("top/a.txt"), Path("top/S/b.txt"), file}));
    EXPECT_EQ(Column(clName), (std::vector<std::string>{"a.txt", "b.txt", "z.ini"}));
    EXPECT_EQ(Listed().Row(0).icon, 10);
    EXPECT_EQ(Listed().Row(2).icon, 2);
    EXPECT_TRUE(Listed().sList.empty());
}

// The path is kept as raw bytes, so the file still opens and is digested; only the shown name gets
// U+FFFD for the byte that is not valid UTF-8.
TEST_F(DropTest, ANameThatIsNotUtf8ArrivesAsItsBytes)
{
    const std::string odd = Write(std::string("caf\xE9.txt"), "abc");
    Open();
    Show();
    DropFiles({odd});
    ASSERT_EQ(Listed().StorList, (std::vector<std::string>{odd}));
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{"352441C2"}));
    const QString shown = GridModel()->index(0, clName).data().toString();
    EXPECT_EQ(shown, QString::fromUtf8("caf\xEF\xBF\xBD.txt"));
}

TEST_F(DropTest, OnlyLocalFilesAreTakenAndOnlyByTheList)
{
    const std::string a = Write("a.txt", "abc");
    app::TMainForm& form = Open();
    Show();
    // Neither a web URL nor a file URL on another host is a local file, so this drop is refused
    // and nothing is listed.
    DropUrls({QUrl("https://example.org/a.txt"), QUrl("file://otherhost/etc/passwd")});
    EXPECT_FALSE(dropAccepted_);
    EXPECT_TRUE(Listed().StorList.empty());

    // A mixed drop is accepted, and only its local file is listed.
    DropUrls({QUrl("https://example.org/a.txt"), QUrl::fromLocalFile(QString::fromStdString(a))});
    EXPECT_TRUE(dropAccepted_);
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{a}));

    // The form itself takes no drops: only the list and the comparison field do.
    EXPECT_FALSE(form.acceptDrops());
    // The comparison field takes files to compare them, never to list them.
    const std::string b = Write("b.txt", "123456789");
    DropFiles({b}, Find<QLineEdit>("DiffEdit"));
    EXPECT_TRUE(dropAccepted_);
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{a}));
}

TEST_F(DropTest, DropResetsTheComparisonFieldOpenDialogDoesNot)
{
    const std::string a = Write("a.txt", "abc");
    Open();
    Show();
    const QColor light = Find<QLineEdit>("DiffEdit")->palette().color(QPalette::Midlight);

    // The queued answer is what the fake open dialog returns, here the same file twice.
    dialogs_.openAnswers.push_back(std::vector<std::string>{a, a});
    Press("RzToolButton1");
    Settle();
    EXPECT_EQ(Listed().StorList, (std::vector<std::string>{a, a}));
    // Filling through the dialog leaves the comparison field's hint text in place.
    EXPECT_EQ(Find<QLineEdit>("DiffEdit")->text(), QStringLiteral(" ここに比較するファイルをドロップ"));

    // Cancelled: nothing changes.
    Find<gui::TProgressPane>("Prog1")->SetPercent(42);
    // No answer is queued, so this press acts as a cancel; the bar set to 42 shows no fill ran.
    Press("RzToolButton1");
    Settle();
    EXPECT_EQ(Listed().StorList.size(), 2u);
    EXPECT_EQ(Find<gui::TProgressPane>("Prog1")->Percent(), 42);

    DropFiles({a});
    // A drop empties the field and gives its base colour back the light tone read at the start.
    EXPECT_EQ(Find<QLineEdit>("DiffEdit")->text(), QString());
    EXPECT_EQ(Find<QLineEdit>("DiffEdit")->palette().color(QPalette::Base), light);
}

}  // namespace
}  // namespace kelvash::test
