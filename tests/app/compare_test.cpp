// Comparing a file dropped on the comparison field, or a pasted digest,
// with the listed rows; the comparison window opened by btn6.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <functional>
#include <sys/stat.h>

#include "app/window_fixture.h"
#include "gui/status_panes.h"
#include "support/modal_window.h"
#include "views/diff_view.h"

namespace kelvash::test {
namespace {

// Background the tests expect behind a matching row's name cell and behind the comparison field
// after a match. It is compared by exact RGB, so any other shade fails these checks.
const QColor kPaleYellow(255, 255, 113);
// Text colour the field is expected to take after a verdict, and after a CRC-32 read error that
// leaves only the file's name in the field.
const QColor kBlue(0, 109, 219);
// Lower-case hex digest that the SHA256 tests expect a.txt's row to hold upper-cased. When pasted
// as it stands, LastComparison keeps it in lower case.
const char kSha256Abc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Each test writes files under the fixture's folder and lists them. It then drives the comparison
// field DiffEdit by drops or pastes, and reads back the stored marks, the name cells' background,
// the field and the status pane.
class CompareTest : public WindowTest {
protected:
    // Lists the files with CRC-32 and shows the window.
    app::TMainForm& OpenWith(const std::vector<std::string>& files, bool allRows = true)
    {
        app::TMainForm& form = Open(files);
        // The scope is set through the port after Open and before Show, so it already holds for
        // the first comparison. With false, only checked rows are compared, and right after Open
        // no row is checked.
        Port().SetCompareAllRows(allRows);
        Show();
        return form;
    }
    // The drop goes to the field itself. DropFiles without a target widget drops on the list
    // instead, as the hint test does.
    void DropOnField(const std::vector<std::string>& paths) { DropFiles(paths, Find<QLineEdit>("DiffEdit")); }

    // Marks are read from the table, not the view. In these tests 16 goes with a row that matched,
    // 25 with one that differed, 24 with rows outside the scope, and 10 with rows no comparison
    // reached.
    std::vector<int> Icons() const
    {
        std::vector<int> out;
        for (int r = 0; r < Listed().RowCount(); ++r) out.push_back(Listed().Row(r).icon);
        return out;
    }
    // The name cells shown pale yellow.
    std::vector<bool> PaleNames() const
    {
        std::vector<bool> out;
        for (int r = 0; r < GridModel()->rowCount(); ++r) {
            // Read through the grid model's BackgroundRole, so this checks what the view paints.
            // An invalid variant counts as not pale.
            const QVariant v = GridModel()->index(r, clName).data(Qt::BackgroundRole);
            out.push_back(v.isValid() && v.value<QColor>() == kPaleYellow);
        }
        return out;
    }
    QString Field() const { return Find<QLineEdit>("DiffEdit")->text(); }
    QColor FieldColor(QPalette::ColorRole role) const { return Find<QLineEdit>("DiffEdit")->palette().color(role); }
    // The field's Midlight entry: the base colour it goes back to after a mismatch or after the
    // list is cleared.
    QColor LightColor() const { return Find<QLineEdit>("DiffEdit")->palette().color(QPalette::Midlight); }
    QString Status() const { return StatusPane()->Text(); }
};

// Only b shares the dropped copy's content. LastComparison still names the first row, a, as
// source, with its own digest; the target is the dropped file with b's digest.
TEST_F(CompareTest, AllRowsOneMatchAmongSeveral)
{
    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", "123456789");
    const std::string c = Write("c.txt", "xyz");
    const std::string dropped = Write("other/copy.bin", "123456789");
    app::TMainForm& form = OpenWith({a, b, c});

    DropOnField({dropped});
    EXPECT_EQ(Icons(), (std::vector<int>{25, 16, 25}));
    EXPECT_EQ(PaleNames(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Field(), QStringLiteral("copy.binは一致しました。"));
    EXPECT_EQ(FieldColor(QPalette::Text), kBlue);
    EXPECT_EQ(FieldColor(QPalette::Base), kPaleYellow);
    // With more than one row in scope, btn6 stays disabled even though a match was found.
    EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());  // three rows in scope
    EXPECT_EQ(form.LastComparison().SourcePath, a);
    EXPECT_EQ(form.LastComparison().SourceDigest, "352441C2");
    EXPECT_EQ(form.LastComparison().TargetDigest, "CBF43926");
    EXPECT_EQ(form.LastComparison().TargetPath, dropped);
    // A drop on the field lists nothing: StorList keeps the three listed paths.
    EXPECT_TRUE(Listed().StorList == (std::vector<std::string>{a, b, c}));

    // A file equal to none: every row crossed, the field back on its light colour.
    const std::string other = Write("d.txt", "nothing alike");
    DropOnField({other});
    EXPECT_EQ(Icons(), (std::vector<int>{25, 25, 25}));
    EXPECT_EQ(PaleNames(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Field(), QStringLiteral("d.txtは一致しません。"));
    // After the mismatch the field's base returns to Midlight instead of staying pale yellow.
    EXPECT_EQ(FieldColor(QPalette::Base), LightColor());
}

// With allRows false and nothing checked, every row is marked 24 and the field says no comparison
// took place. The record keeps the target path but an empty source.
TEST_F(CompareTest, CheckedRowsOnlyAndNoneChecked)
{
    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", "abc");
    app::TMainForm& form = OpenWith({a, b}, false);

    DropOnField({a});
    EXPECT_EQ(Icons(), (std::vector<int>{24, 24}));
    EXPECT_EQ(PaleNames(), (std::vector<bool>{false, false}));
    EXPECT_EQ(Field(), QStringLiteral("比較は行われませんでした。"));
    EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());
    EXPECT_EQ(form.LastComparison().SourcePath, "");
    EXPECT_EQ(form.LastComparison().TargetPath, a);

    // One checked row: the only one compared, so btn6 opens its comparison.
    GridModel()->ToggleCheck(1);
    DropOnField({a});
    // Row 0 is unchecked and keeps 24. Row 1 is checked and equal to a, so it gets 16 and a pale
    // name.
    EXPECT_EQ(Icons(), (std::vector<int>{24, 16}));
    EXPECT_EQ(PaleNames(), (std::vector<bool>{false, true}));
    EXPECT_EQ(Field(), QStringLiteral("a.txtは一致しました。"));
    EXPECT_TRUE(Find<QToolButton>("btn6")->isEnabled());
    // The source is the only compared row, b, not the first listed row.
    EXPECT_EQ(form.LastComparison().SourcePath, b);
}

TEST_F(CompareTest, TwoRowsTheSecondEqualDescribesTheFirst)
{
    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", "123456789");
    app::TMainForm& form = OpenWith({a, b});
    DropOnField({b});
    // Row 0 ("abc") differs and row 1 matches. The record's source is still the first row a, and
    // two rows in scope keep btn6 disabled.
    EXPECT_EQ(Icons(), (std::vector<int>{25, 16}));
    EXPECT_EQ(Field(), QStringLiteral("b.txtは一致しました。"));
    EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());
    EXPECT_EQ(form.LastComparison().SourcePath, a);
    EXPECT_EQ(form.LastComparison().SourceDigest, "352441C2");
    EXPECT_EQ(form.LastComparison().TargetDigest, "CBF43926");
}

TEST_F(CompareTest, FolderAndMissingPathAreNotCompared)
{
    const std::string a = Write("a.txt", "abc");
    Write("folder/inside.txt", "abc");
    app::TMainForm& form = OpenWith({a});
    DropOnField({a});
    // ASSERT stops the test if the single-row comparison that the later steps undo did not enable
    // btn6.
    ASSERT_TRUE(Find<QToolButton>("btn6")->isEnabled());

    // A folder empties the field, complains in the status pane, disables btn6 and clears the
    // source. The record keeps the folder as target, and the earlier marks stay.
    DropOnField({Path("folder")});
    EXPECT_EQ(Field(), QString());
    EXPECT_EQ(Status(), QStringLiteral("フォルダは受け付けられません"));
    EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());
    EXPECT_EQ(form.LastComparison().TargetPath, Path("folder"));
    EXPECT_EQ(form.LastComparison().SourcePath, "");
    EXPECT_EQ(Icons(), (std::vector<int>{16}));  // marks of the last comparison stay

    const std::string gone = Path("gone.txt");
    // Known status text set beforehand, so any write by the missing-path drop would show up.
    StatusPane()->SetText(QStringLiteral("before"));
    DropOnField({gone});
    // A path that does not exist is shown whole in the field, in black, with an empty target
    // digest and no dialog.
    EXPECT_EQ(Field(), QString::fromStdString(gone));
    EXPECT_EQ(FieldColor(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(Status(), QStringLiteral("before"));
    EXPECT_EQ(form.LastComparison().TargetPath, gone);
    EXPECT_EQ(form.LastComparison().TargetDigest, "");
    EXPECT_EQ(dialogs_.shown.size(), 0u);
}

TEST_F(CompareTest, SeveralFilesDroppedOneChosenOrNone)
{
    const std::string a = Write("a.txt", "abc");
    const std::string x = Write("x.txt", "x");
    const std::string y = Write("y.txt", "abc");
    const std::string z = Write("z.txt", "z");
    app::TMainForm& form = OpenWith({a});

    // Answers are taken one per chooser shown, in order. Index 1 picks y, the second dropped path,
    // which also lands in the status pane.
    dialogs_.chooseAnswers.push_back(1);
    DropOnField({x, y, z});
    ASSERT_EQ(dialogs_.choosersShown.size(), 1u);
    EXPECT_EQ(dialogs_.choosersShown[0].first, QStringLiteral("比較ファイルを選択"));
    EXPECT_EQ(dialogs_.choosersShown[0].second, (std::vector<std::string>{x, y, z}));
    EXPECT_EQ(Status(), QString::fromStdString(y));
    EXPECT_EQ(Field(), QStringLiteral("y.txtは一致しました。"));
    EXPECT_EQ(form.LastComparison().TargetPath, y);
    EXPECT_TRUE(Find<QToolButton>("btn6")->isEnabled());

    dialogs_.chooseAnswers.push_back(std::nullopt);  // cancelled, or OK with none selected
    // No choice leaves the status and the field empty, disables btn6 and clears the record's
    // target path.
    DropOnField({x, y});
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(Field(), QString());
    EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());
    EXPECT_EQ(form.LastComparison().TargetPath, "");
}

TEST_F(CompareTest, EmptyListBlinksWhileTheMessageShows)
{
    const std::string a = Write("a.txt", "abc");
    Open();
    Show();
    bool blinking = false;
    QColor shown;
    // Runs while the stub shows the message. It captures by reference, so the pane is sampled red
    // and blinking only during the message. Afterwards the text stays but the blinking and the red
    // end.
    dialogs_.whileMessageShows = [&] {
        blinking = StatusPane()->Blinking();
        shown = StatusPane()->ShownColor();
    };
    DropOnField({a});
    ASSERT_EQ(dialogs_.Count("message"), 1);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("比較元ファイルが読み込まれていません"));
    EXPECT_TRUE(blinking);
    EXPECT_EQ(shown, QColor(Qt::red));
    EXPECT_FALSE(StatusPane()->Blinking());
    EXPECT_EQ(Status(), QStringLiteral("比較元ファイルが読み込まれていません"));
    EXPECT_NE(StatusPane()->ShownColor(), QColor(Qt::red));
    EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());
}

TEST_F(CompareTest, ADropNamingNoLocalFileTurnsTheStatusOrange)
{
    const std::string a = Write("a.txt", "abc");
    OpenWith({a});
    // Non-local URLs are still accepted (dropAccepted_). The result is the orange "no file" status
    // and no comparison, so the row keeps 10.
    DropUrls({QUrl("https://example.org/a.txt")}, Find<QLineEdit>("DiffEdit"));
    EXPECT_TRUE(dropAccepted_);
    EXPECT_EQ(Status(), QStringLiteral("ファイルが未選択です。"));
    EXPECT_EQ(StatusPane()->TextColor(), QColor(255, 103, 30));
    EXPECT_EQ(Icons(), (std::vector<int>{10}));  // nothing compared
}

TEST_F(CompareTest, AFileThatCannotBeOpenedDiffersFromEveryRow)
{
    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", "abc");
    // A FIFO exists but is no file to read; the components refuse it at
    // once instead of waiting for a writer.
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    app::TMainForm& form = OpenWith({a, b});
    // MD-5 is chosen before the drop; the next test shows that CRC-32 meets the same FIFO
    // differently.
    ChooseAlgorithm(1);  // MD-5
    // Thirty-two hex digits confirm the rows were recomputed with MD-5 before the drop.
    ASSERT_EQ(Listed().Row(0).hash.size(), 32u);

    // An unopenable file raises one message naming its path. It then counts as a mismatch for
    // every row, with an empty target digest.
    DropOnField({fifo});
    ASSERT_EQ(dialogs_.Count("message"), 1);
    EXPECT_EQ(dialogs_.shown[0].text, QString::fromStdString(fifo + " を開けません"));
    EXPECT_EQ(Icons(), (std::vector<int>{25, 25}));
    EXPECT_EQ(Field(), QStringLiteral("pipeは一致しません。"));
    EXPECT_EQ(form.LastComparison().TargetDigest, "");
}

TEST_F(CompareTest, Crc32ReadErrorEndsTheComparisonWithTheNameInBlue)
{
    const std::string a = Write("a.txt", "abc");
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    app::TMainForm& form = OpenWith({a});
    DropOnField({fifo});
    // Under CRC-32 the FIFO raises an error dialog instead. The field shows only the name in blue,
    // there is no source, btn6 is off and the marks are untouched.
    EXPECT_EQ(dialogs_.Count("error"), 1);
    EXPECT_EQ(Field(), QStringLiteral("pipe"));
    EXPECT_EQ(FieldColor(QPalette::Text), kBlue);
    EXPECT_EQ(form.LastComparison().TargetPath, fifo);
    EXPECT_EQ(form.LastComparison().SourcePath, "");
    EXPECT_FALSE(Find<QToolButton>("btn6")->isEnabled());
    EXPECT_EQ(Icons(), (std::vector<int>{10}));

    // The next comparison runs: nothing was left half-way.
    DropOnField({a});
    EXPECT_EQ(Field(), QStringLiteral("a.txtは一致しました。"));
}

TEST_F(CompareTest, ComparisonWindowAfterTheListWasCleared)
{
    const std::string a = Write("a.txt", "abc");
    const std::string dropped = Write("copy.txt", "abcd");
    app::TMainForm& form = OpenWith({a});
    DropOnField({dropped});
    ASSERT_TRUE(Find<QToolButton>("btn6")->isEnabled());

    // Clearing the list with BitBtn1 empties the field, but btn6 stays enabled: the last
    // comparison can still be opened.
    Press("BitBtn1");
    EXPECT_EQ(Field(), QString());
    EXPECT_EQ(FieldColor(QPalette::Base), LightColor());
    EXPECT_TRUE(Find<QToolButton>("btn6")->isEnabled());

    // After the rewrite, the window shows the listed digest in Memo1 but the file's current size,
    // 8, in Edit3. Edit4 holds the dropped file's size, 4.
    Write("a.txt", "abcdefgh");  // changed on disk since it was listed
    bool shown = false;
    // The check runs inside the modal's own loop. An ASSERT there only leaves the lambda, so shown
    // proves the check ran at all.
    WhenModalShows([&](QWidget* modal) {
        auto* view = qobject_cast<views::TDiffView*>(modal);
        ASSERT_NE(view, nullptr);
        shown = true;
        EXPECT_EQ(view->windowTitle(), QStringLiteral("比較結果"));
        EXPECT_EQ(view->Edit1->text(), QString::fromStdString(a));
        EXPECT_EQ(view->Memo1->toPlainText(), QStringLiteral("352441C2"));
        EXPECT_EQ(view->Edit2->text(), QString::fromStdString(dropped));
        EXPECT_EQ(view->Memo2->toPlainText(), QString::fromStdString(form.LastComparison().TargetDigest));
        EXPECT_EQ(view->Edit3->text(), QStringLiteral("8"));  // its size now
        EXPECT_EQ(view->Edit4->text(), QStringLiteral("4"));
        EXPECT_FALSE(view->Edit5->text().isEmpty());
    });
    Find<QToolButton>("btn6")->click();
    EXPECT_TRUE(shown);
}

TEST_F(CompareTest, PastedLowerCaseDigestWithPrefixMatches)
{
    const std::string a = Write("a.txt", "abc");
    const std::string b = Write("b.txt", "other");
    app::TMainForm& form = OpenWith({a, b});
    ChooseAlgorithm(5);  // SHA256
    ASSERT_EQ(QString::fromStdString(Listed().Row(0).hash), QString::fromLatin1(kSha256Abc).toUpper());

    Find<QLineEdit>("DiffEdit")->setFocus();
    // Leading spaces, a "sha256:" prefix, lower case and a trailing newline still match row 0. The
    // record marks the target as pasted, with no path.
    QApplication::clipboard()->setText(QStringLiteral("  sha256:") + QString::fromLatin1(kSha256Abc) + "\n");
    // Ctrl+V is sent straight to the field, which was focused first, so the field handles the
    // paste itself.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(Find<QLineEdit>("DiffEdit"), &paste);
    EXPECT_EQ(Icons(), (std::vector<int>{16, 25}));
    EXPECT_EQ(PaleNames(), (std::vector<bool>{true, false}));
    EXPECT_EQ(Field(), QStringLiteral("貼り付けた値は一致しました。"));
    EXPECT_EQ(FieldColor(QPalette::Base), kPaleYellow);
    EXPECT_TRUE(form.LastComparison().TargetPasted);
    EXPECT_EQ(form.LastComparison().TargetPath, "");
    EXPECT_EQ(form.LastComparison().TargetDigest, kSha256Abc);
    EXPECT_EQ(form.LastComparison().SourcePath, a);

    // Text dropped on the field is compared the same way.
    QMimeData text;
    // A "SHA256 (name) = digest" line is accepted as dropped text. Its digest matches neither row,
    // so both rows are crossed.
    text.setText(QStringLiteral("SHA256 (b.txt) = 0000000000000000000000000000000000000000000000000000000000000000"));
    DropData(text, Find<QLineEdit>("DiffEdit"));
    EXPECT_TRUE(dropAccepted_);
    EXPECT_EQ(Icons(), (std::vector<int>{25, 25}));
    EXPECT_EQ(Field(), QStringLiteral("貼り付けた値は一致しません。"));

    // The comparison window shows the pasted value, and no file for it.
    Port().SetCompareAllRows(false);
    GridModel()->ToggleCheck(0);
    // A digest followed by two spaces and a name is accepted too. With only row 0 checked, btn6
    // enables; the window then shows the label in Edit2 and empty size and sixth fields for the
    // pasted side.
    PasteOnField(QString::fromLatin1(kSha256Abc) + "  a.txt");
    ASSERT_TRUE(Find<QToolButton>("btn6")->isEnabled());
    bool shown = false;
    WhenModalShows([&](QWidget* modal) {
        auto* view = qobject_cast<views::TDiffView*>(modal);
        ASSERT_NE(view, nullptr);
        shown = true;
        EXPECT_EQ(view->Edit2->text(), QStringLiteral("貼り付けた値"));
        EXPECT_EQ(view->Memo2->toPlainText(), QString::fromLatin1(kSha256Abc));
        EXPECT_EQ(view->Edit4->text(), QString());
        EXPECT_EQ(view->Edit6->text(), QString());
    });
    Find<QToolButton>("btn6")->click();
    EXPECT_TRUE(shown);
}

TEST_F(CompareTest, PastedTextOfTheWrongLengthChangesNothing)
{
    const std::string a = Write("a.txt", "abc");
    app::TMainForm& form = OpenWith({a});
    ChooseAlgorithm(5);  // SHA256
    PasteOnField(QString::fromLatin1(kSha256Abc));
    ASSERT_EQ(Field(), QStringLiteral("貼り付けた値は一致しました。"));
    const ComparisonRecord before = form.LastComparison();

    // Eight digits fit CRC-32: the pane names it.
    PasteOnField(QStringLiteral("cbf43926"));
    EXPECT_EQ(Status(), QStringLiteral("CRC-32 のハッシュ値のようです (SHA256 は 64 桁です)"));
    // Seven digits fit no algorithm, so the status gives both digit counts. The field, marks, btn6
    // and record stay as after the matching paste.
    PasteOnField(QStringLiteral("cbf4392"));
    EXPECT_EQ(Status(), QStringLiteral("SHA256 のハッシュ値は 64 桁です。貼り付けた値は 7 桁です"));
    EXPECT_EQ(Field(), QStringLiteral("貼り付けた値は一致しました。"));
    EXPECT_EQ(Icons(), (std::vector<int>{16}));
    EXPECT_TRUE(Find<QToolButton>("btn6")->isEnabled());
    EXPECT_EQ(form.LastComparison().TargetDigest, before.TargetDigest);

    PasteOnField(QStringLiteral("not a digest"));
    // Text with no digest in it gets its own status message and no dialog.
    EXPECT_EQ(Status(), QStringLiteral("貼り付けた文字列はハッシュ値ではありません"));
    EXPECT_EQ(Field(), QStringLiteral("貼り付けた値は一致しました。"));
    EXPECT_EQ(dialogs_.shown.size(), 0u);
}

// A refused paste says why in the status pane; the next comparison made,
// whatever its verdict, takes the complaint away. A text set after the
// complaint is no complaint and stays.
TEST_F(CompareTest, AComparisonTakesAwayTheComplaintOfAnEarlierPaste)
{
    struct Case {
        const char* name;
        bool clickRowBefore;  // a row clicked after the complaint
        std::function<void(app::TMainForm&, const std::string& file)> compare;
        const char* verdict;
    };
    const std::vector<Case> cases = {
        {"a matching paste", false,
         [this](app::TMainForm&, const std::string&) { PasteOnField(QString::fromLatin1(kSha256Abc)); },
         "貼り付けた値は一致しました。"},
        {"a paste that differs", false,
         [this](app::TMainForm&, const std::string&) { PasteOnField(QString(64, QLatin1Char('0'))); },
         "貼り付けた値は一致しません。"},
        {"a dropped file", false, [this](app::TMainForm&, const std::string& file) { DropOnField({file}); },
         "a.txtは一致しました。"},
        {"a matching paste after a row click", true,
         [this](app::TMainForm&, const std::string&) { PasteOnField(QString::fromLatin1(kSha256Abc)); },
         "貼り付けた値は一致しました。"},
    };
    const std::string a = Write("a.txt", "abc");
    app::TMainForm& form = OpenWith({a});
    ChooseAlgorithm(5);  // SHA256
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasteOnField(QStringLiteral("not a digest"));
        ASSERT_EQ(Status(), QStringLiteral("貼り付けた文字列はハッシュ値ではありません"));
        // The click writes a status text after the complaint. That text must survive the
        // comparison, so the expected status is the one read just before compare.
        if (c.clickRowBefore) ClickCell(0, clName);
        const QString before = Status();
        c.compare(form, a);
        EXPECT_EQ(Field(), QString::fromUtf8(c.verdict));
        EXPECT_EQ(Status(), c.clickRowBefore ? before : QString());
    }
}

TEST_F(CompareTest, ADroppedFileKeepsTheExactCaseRule)
{
    // Rows hold upper case; a dropped file's digest is computed, so it is
    // upper case too and equal files compare equal; a pasted lower-case
    // digest compares equal only because pasting ignores case.
    const std::string a = Write("a.txt", "abc");
    OpenWith({a});
    // Row 0's digest is forced to lower case. The dropped file's computed digest is compared
    // exactly and differs, while the paste ignores case and matches.
    ForgeRowDigest(0, "352441c2");
    DropOnField({a});
    EXPECT_EQ(Field(), QStringLiteral("a.txtは一致しません。"));
    PasteOnField(QStringLiteral("352441C2"));
    EXPECT_EQ(Field(), QStringLiteral("貼り付けた値は一致しました。"));
}

TEST_F(CompareTest, MarksGoWithARebuildTheVerdictStays)
{
    const std::string a = Write("a.txt", "abc");
    OpenWith({a});
    DropOnField({a});
    ASSERT_EQ(Icons(), (std::vector<int>{16}));
    // Choosing another algorithm rebuilds the rows: marks go back to 10 and no name stays pale,
    // but the field's verdict and btn6 remain.
    ChooseAlgorithm(4);
    EXPECT_EQ(Icons(), (std::vector<int>{10}));
    EXPECT_EQ(PaleNames(), (std::vector<bool>{false}));
    EXPECT_EQ(Field(), QStringLiteral("a.txtは一致しました。"));
    EXPECT_TRUE(Find<QToolButton>("btn6")->isEnabled());
}

// The first drop replaces the field's starting text; the hint (shown
// whenever the field is empty) and the tooltip stay through everything.
TEST_F(CompareTest, TheFieldKeepsItsHintAndTooltipThroughDropsAndClearing)
{
    const std::string a = Write("a.txt", "abc");
    OpenWith({a});
    auto* field = Find<QLineEdit>("DiffEdit");
    // The hint starts with a space and must match exactly, both as the first text and as the
    // placeholder.
    const QString hint = QStringLiteral(" ここに比較するファイルをドロップ");
    const QString tip = QStringLiteral("比較するファイルをここにドロップするか、ハッシュ値を貼り付けます (Ctrl+V)。");
    EXPECT_EQ(field->text(), hint);
    const struct {
        const char* what;
        std::function<void()> step;
        QString text;  // the field's text afterwards
    } steps[] = {
        {"a file compared", [&] { DropFiles({a}, field); }, QStringLiteral("a.txtは一致しました。")},
        {"a folder refused", [&] { DropFiles({Path("")}, field); }, QString()},
        {"a digest pasted", [&] {
             QApplication::clipboard()->setText(QStringLiteral("352441c2"));
             QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
             QApplication::sendEvent(field, &paste);
             // Settle lets the paste's comparison finish before the field is read.
             Settle();
         }, QStringLiteral("貼り付けた値は一致しました。")},
        {"files dropped on the list", [&] { DropFiles({a}); }, QString()},
        {"the list cleared", [&] { ClickButton("BitBtn1"); }, QString()},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(field->text(), s.text) << s.what;
        // The placeholder and the tooltip are checked after every step, not only at the start.
        EXPECT_EQ(field->placeholderText(), hint) << s.what;
        EXPECT_EQ(field->toolTip(), tip) << s.what;
    }
}

}  // namespace
}  // namespace kelvash::test
