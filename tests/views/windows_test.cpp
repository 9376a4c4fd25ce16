// The detail window, the comparison window's own fields, and the chooser.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QToolButton>
#include <filesystem>

#include "app/window_fixture.h"
#include "platform/qt/list_chooser.h"
#include "support/modal_window.h"
#include "support/temp_dir.h"
#include "views/collapsible_box.h"
#include "views/diff_view.h"
#include "views/view_form.h"

namespace kelvash::test {
namespace {

using DetailWindowTest = WindowTest;

// Opens the detail window through command and checks what it shows.
struct ShownDetail {
    // Stays false when the command opens no modal window, which is how the tests tell that nothing
    // opened.
    bool shown = false;
    QString path, size, type, digest;
};
// The callback is registered before the command runs, so it catches the modal window the command
// opens and copies its four fields into d while that window is up.
ShownDetail DetailFrom(const std::function<void()>& command)
{
    ShownDetail d;
    WhenModalShows([&](QWidget* modal) {
        auto* form = qobject_cast<views::TViewForm*>(modal);
        ASSERT_NE(form, nullptr);
        d.shown = true;
        d.path = form->FNameEdit1->text();
        d.size = form->FSizeEdit1->text();
        d.type = form->FTypeEdit->text();
        d.digest = form->Memo1->toPlainText();
    });
    command();
    // A command that opened nothing leaves the timer to find no window.
    QApplication::processEvents();
    return d;
}

// The program's interface language for as long as it lives.
struct JapaneseLocale {
    QLocale before;
    // before is built first with the default locale as it was, so the destructor restores that
    // locale after the body has changed it.
    JapaneseLocale() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }
    ~JapaneseLocale() { QLocale::setDefault(before); }
};

TEST_F(DetailWindowTest, ShowsTheSelectedRowAndItsTypeNow)
{
    // Japanese, so the menu captions match and the MIME type comment comes in Japanese rather than
    // English.
    JapaneseLocale japanese;
    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", "123456789");
    Open({a, b});
    Show();

    // Before any click the grid's selected row is the first.
    ShownDetail d = DetailFrom([&] { ChooseMenuItem(QStringLiteral("詳細を表示する (&V)")); });
    ASSERT_TRUE(d.shown);
    EXPECT_EQ(d.path, QString::fromStdString(a));
    EXPECT_EQ(d.size, QStringLiteral("3"));
    EXPECT_EQ(d.digest, QStringLiteral("352441C2"));
    // The type is taken from the MIME database's own comment for text/plain, so the check follows
    // whatever the database's wording is.
    const QString textType = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
    EXPECT_EQ(d.type, textType);
    EXPECT_NE(textType, QStringLiteral("plain text document"));  // the Japanese name

    // Deleted after listing: the list's path, size and digest, no type.
    ClickCell(1, clName);
    // With b gone, path, size and digest must come from the listed row, while the type, read from
    // the disk, is left empty.
    std::filesystem::remove(b);
    // The button RzToolButton3 opens the same window for the selected row as the menu item does.
    d = DetailFrom([&] { Find<QToolButton>("RzToolButton3")->click(); });
    ASSERT_TRUE(d.shown);
    EXPECT_EQ(d.path, QString::fromStdString(b));
    EXPECT_EQ(d.size, QStringLiteral("9"));
    EXPECT_EQ(d.digest, QStringLiteral("CBF43926"));
    EXPECT_EQ(d.type, QString());
}

TEST_F(DetailWindowTest, NothingOpensWithoutARow)
{
    Open();
    Show();
    const auto showDetail = [this] { ChooseMenuItem(QStringLiteral("詳細を表示する (&V)")); };
    EXPECT_FALSE(DetailFrom(showDetail).shown);

    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", "abc");
    DropFiles({a, b});
    ClickCell(1, clName);
    // Clearing the list keeps row 1 selected, so after one file is dropped again the selection
    // points past the only row.
    ChooseMenuItem(QStringLiteral("リストを消去 (&E)"));
    DropFiles({a});
    // The selected row (1) is past the list now.
    EXPECT_FALSE(DetailFrom(showDetail).shown);
}

TEST(DetailWindow, LayoutFieldsAndCollapsingBoxes)
{
    App();
    views::DetailSource source;
    source.path = "/no/such/file.bin";
    source.size = "42";
    source.digest = "ABCD";
    views::TViewForm form(source);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("詳細"));
    EXPECT_EQ(form.FNameEdit1->text(), QStringLiteral("/no/such/file.bin"));
    EXPECT_EQ(form.FTypeEdit->text(), QString());
    // The detail window can be maximized, but the comparison window below cannot.
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    for (QLineEdit* field : {form.FNameEdit1, form.FSizeEdit1, form.FTypeEdit}) {
        EXPECT_TRUE(field->isReadOnly());
        // Read-only fields take the palette's Midlight colour as their background, which sets them
        // apart from editable ones.
        EXPECT_EQ(field->palette().color(QPalette::Base), field->palette().color(QPalette::Midlight));
    }
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_TRUE(form.FSizeEdit1->alignment() & Qt::AlignRight);

    form.show();
    QApplication::processEvents();
    // Both boxes start open; a click on a header folds that box and hides its fields, and a second
    // click shows them again.
    EXPECT_TRUE(form.FileBox->Expanded());
    EXPECT_TRUE(form.HashBox->Expanded());
    form.FileBox->Header()->click();
    EXPECT_FALSE(form.FileBox->Expanded());
    EXPECT_FALSE(form.FNameEdit1->isVisible());
    form.FileBox->Header()->click();
    EXPECT_TRUE(form.FNameEdit1->isVisible());

    // Tabbing into a field does not select its text.
    form.FSizeEdit1->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(form.FSizeEdit1->hasSelectedText());
}

TEST(ComparisonWindow, HintsSizesTypesAndTheProgramIcon)
{
    App();
    testing::TempDir dir;
    const std::string text = dir.Write("notes.txt", "hello");
    const std::string program = dir.Write("tool", "#!/bin/sh\necho hi\n");
    // With the execute bit added, the script counts as a program by its permission alone.
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);

    ComparisonRecord record;
    record.SourcePath = text;
    record.TargetPath = program;
    record.SourceDigest = "AAAA";
    record.TargetDigest = "BBBB";
    views::TDiffView view(record);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("比較結果"));
    EXPECT_EQ(view.Edit1->toolTip(), QStringLiteral("比較元のファイル名"));
    EXPECT_EQ(view.Memo2->toolTip(), QStringLiteral("比較先のハッシュ値"));
    EXPECT_EQ(view.Edit3->text(), QStringLiteral("5"));
    // The sizes are byte counts: "hello" is 5 bytes, and "#!/bin/sh", "\n", "echo hi", "\n" are 9
    // + 1 + 7 + 1 = 18.
    EXPECT_EQ(view.Edit4->text(), QStringLiteral("18"));
    EXPECT_TRUE(view.Edit3->alignment() & Qt::AlignRight);
    EXPECT_EQ(view.Edit5->text(), QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment());
    EXPECT_FALSE(view.Edit6->text().isEmpty());
    EXPECT_TRUE(view.img1->pixmap().isNull());  // a text file is no program
    EXPECT_FALSE(view.windowFlags() & Qt::WindowMaximizeButtonHint);

    // The icon shows when the source is a program: by its permission, or
    // by its type whatever its permission.
    record.SourcePath = program;
    EXPECT_FALSE(views::TDiffView(record).img1->pixmap().isNull());
    // This file is never given the execute bit, so only its contents can make it a program and
    // earn the icon.
    std::string elf = "\x7f" "ELF";
    elf += std::string("\x02\x01\x01\x00", 4) + std::string(8, '\0') + std::string("\x02\x00\x3e\x00", 4) +
           std::string(48, '\0');
    record.SourcePath = dir.Write("plain-elf", elf);
    EXPECT_FALSE(views::TDiffView(record).img1->pixmap().isNull());

    // Gone since the comparison: empty fields.
    record.SourcePath = (dir.Path() / "gone").string();
    views::TDiffView gone(record);
    EXPECT_EQ(gone.Edit3->text(), QString());
    EXPECT_EQ(gone.Edit5->text(), QString());
    EXPECT_EQ(gone.Edit1->text(), QString::fromStdString(record.SourcePath));
}

TEST(Chooser, NoneSelectedSearchSelectsByBeginningUpAndDownMove)
{
    App();
    // The window starts with no row selected, and the search matches paths from their beginning.
    qt::TListChooser chooser(QStringLiteral("比較ファイルを選択"),
                             {QStringLiteral("/tmp/Alpha"), QStringLiteral("/tmp/beta"), QStringLiteral("/tmp/BETA2")});
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("比較ファイルを選択"));
    EXPECT_FALSE(chooser.Selected().has_value());

    // Types text after what the field holds.
    auto type = [&](const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(chooser.SearchField(), &press);
        }
    };
    // "/TMP/B" matches both /tmp/beta and /tmp/BETA2 when case is ignored, and the first match,
    // row 1, is selected; adding "eta2" leaves only row 2.
    type(QStringLiteral("/TMP/B"));
    EXPECT_EQ(chooser.Selected(), 1);
    type(QStringLiteral("eta2"));
    EXPECT_EQ(chooser.Selected(), 2);
    type(QStringLiteral("x"));
    EXPECT_EQ(chooser.Selected(), 2);  // nothing begins so: the selection stays

    auto key = [&](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(chooser.SearchField(), &press);
    };
    // Up moves from row 2 to row 1; two more presses stop at row 0 and do not wrap round; Down
    // then goes back to row 1.
    key(Qt::Key_Up);
    EXPECT_EQ(chooser.Selected(), 1);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(chooser.Selected(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(chooser.Selected(), 1);

    // Buttons "OK" and "キャンセル".
    QStringList captions;
    for (QAbstractButton* b : chooser.findChildren<QAbstractButton*>()) captions << b->text();
    // Sorted, so the check does not depend on the order in which the buttons were created.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
}

}  // namespace
}  // namespace kelvash::test
