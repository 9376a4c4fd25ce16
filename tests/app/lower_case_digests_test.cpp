// Digests in lower case, an option of the settings dialog: it acts on the
// window at once and is stored by Update; the list, every copy and output
// and the two windows follow it; what is compared does not change.
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "settings/config_form.h"
#include "support/modal_window.h"
#include "tests/app/window_fixture.h"
#include "views/collapsible_box.h"
#include "views/diff_view.h"
#include "views/view_form.h"

namespace kelvash::test {
namespace {

// "abc" and "123456789": CRC-32 352441C2 and CBF43926.
const std::string kUpper[] = {"352441C2", "CBF43926"};
const std::string kLower[] = {"352441c2", "cbf43926"};

class LowerCaseDigestsTest : public WindowTest {
protected:
    app::TMainForm& OpenWithTwoFiles()
    {
        app::TMainForm& form = Open({Write("a.txt", "abc"), Write("b.txt", "123456789")});
        Show();
        return form;
    }
    std::string Shown(int row) const { return GridModel()->index(row, clHash).data().toString().toStdString(); }

    // A command of the window's menus by its caption.
    void Trigger(const char* caption)
    {
        for (QAction* a : form_->findChildren<QAction*>())
            if (a->text() == QString::fromUtf8(caption)) {
                a->trigger();
                Settle();
                return;
            }
        ADD_FAILURE() << "no menu item " << caption;
    }
    std::string SavedBy(const char* caption, const std::string& name)
    {
        dialogs_.saveAnswers.push_back(Path(name));
        Trigger(caption);
        return ReadFile(Path(name));
    }
    // type: 0 the sum form, 1 tags, 2 SFV.
    std::string ChecksumFileSaved(const std::string& name, int type)
    {
        dialogs_.saveTypeAnswers.push_back(type);
        return SavedBy("チェックサムファイルとして保存... (&K)", name);
    }
    static std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }
};

// UTF-16LE text as UTF-8 (the list's text export).
std::string FromUtf16(const std::string& bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size() / 2))
        .toStdString();
}

TEST_F(LowerCaseDigestsTest, TheOptionActsAtOnceUpdateStoresItAndTheNextStartReadsIt)
{
    app::TMainForm& form = OpenWithTwoFiles();
    EXPECT_EQ(Shown(0), kUpper[0]);  // upper case when the file has no word of it
    {
        settings::TConfigForm dialog(form);
        EXPECT_FALSE(dialog.LowerChk1->isChecked());
        dialog.LowerChk1->click();
        EXPECT_EQ(Shown(0), kLower[0]);
        EXPECT_EQ(Shown(1), kLower[1]);
        EXPECT_TRUE(dialog.btn4->isEnabled());
        EXPECT_FALSE(std::filesystem::exists(settings_));  // nothing stored before Update
        dialog.btn4->click();
        EXPECT_NE(ReadFile(settings_).find("LOWERCHK=1"), std::string::npos) << ReadFile(settings_);
    }
    // The rows keep the digests as made.
    EXPECT_EQ(Column(clHash), (std::vector<std::string>{kUpper[0], kUpper[1]}));

    Destroy();
    app::TMainForm& again = OpenWithTwoFiles();
    EXPECT_EQ(Shown(0), kLower[0]);
    settings::TConfigForm dialog(again);
    EXPECT_TRUE(dialog.LowerChk1->isChecked());
    EXPECT_FALSE(dialog.btn4->isEnabled());
    dialog.LowerChk1->click();
    EXPECT_EQ(Shown(1), kUpper[1]);
    dialog.btn4->click();
    EXPECT_NE(ReadFile(settings_).find("LOWERCHK=0"), std::string::npos) << ReadFile(settings_);
}

TEST_F(LowerCaseDigestsTest, EveryCopyAndOutputFollowsIt)
{
    for (const bool lower : {false, true}) {
        SCOPED_TRACE(lower ? "lower case" : "upper case");
        Destroy();
        dialogs_ = {};
        WriteSettings(std::string("[SUBCONFIG]\r\nLOWERCHK=") + (lower ? "1" : "0") + "\r\n");
        OpenWithTwoFiles();
        ClickCell(0, ColChk1);
        ClickCell(1, ColChk1);
        ClickCell(0, clName);  // the selection: a.txt
        const std::string* digits = lower ? kLower : kUpper;
        const std::string* other = lower ? kUpper : kLower;

        const struct {
            const char* what;
            std::function<std::string()> output;
            bool both;  // holds both rows' digests
        } outputs[] = {
            {"Ctrl+C", [&] { Trigger("ハッシュ値をコピー (&H)"); return Clipboard(); }, false},
            {"the selection's table", [&] { Trigger("選択をクリップボードへ (&C)"); return Clipboard(); }, false},
            {"the selection to a file", [&] { return SavedBy("選択をファイルへ保存 (&F)", "selection.txt"); }, false},
            {"the checked rows", [&] { Trigger("チェックした項目を出力する (&O)"); return Clipboard(); }, true},
            {"the list as text", [&] { return FromUtf16(SavedBy("リストをテキスト形式で保存 (&T)", "list.csv")); }, true},
            {"the list as HTML", [&] { return SavedBy("リストをHTML形式で保存 (&S)", "list.html"); }, true},
            {"SFV", [&] { return ChecksumFileSaved("list.sfv", 2); }, true},
        };
        for (const auto& o : outputs) {
            const std::string text = o.output();
            EXPECT_NE(text.find(digits[0]), std::string::npos) << o.what << ":\n" << text;
            EXPECT_EQ(text.find(other[0]), std::string::npos) << o.what << ":\n" << text;
            if (o.both) {
                EXPECT_NE(text.find(digits[1]), std::string::npos) << o.what << ":\n" << text;
            }
        }
        // Sum files stay as the sum tools write them whatever the option.
        const std::string sums = ChecksumFileSaved("list.crc", 0);
        EXPECT_NE(sums.find(kLower[0] + "  a.txt"), std::string::npos) << sums;
    }
}

TEST_F(LowerCaseDigestsTest, TheWindowsShowItAndComparingIsUnchanged)
{
    WriteSettings("[SUBCONFIG]\r\nLOWERCHK=1\r\n");
    OpenWithTwoFiles();
    ClickCell(1, clName);
    QString detailDigest, detailCaption;
    WhenModalShows([&](QWidget* modal) {
        auto* view = qobject_cast<views::TViewForm*>(modal);
        ASSERT_NE(view, nullptr);
        detailDigest = view->Memo1->toPlainText();
        detailCaption = view->HashBox->Header()->text();
    });
    Trigger("詳細を表示する (&V)");
    EXPECT_EQ(detailDigest.toStdString(), kLower[1]);
    EXPECT_EQ(detailCaption, QStringLiteral("ハッシュ (CRC-32)"));

    // The checked row alone is compared. A copy of its file still matches
    // it, and so does its digest pasted in upper case.
    ClickCell(1, ColChk1);
    auto* field = Find<QLineEdit>("DiffEdit");
    const auto comparisonWindow = [&] {
        QString source, target, title;
        WhenModalShows([&](QWidget* modal) {
            auto* view = qobject_cast<views::TDiffView*>(modal);
            ASSERT_NE(view, nullptr);
            source = view->Memo1->toPlainText();
            target = view->Memo2->toPlainText();
            title = view->DigestBox->title();
        });
        ClickButton("btn6");
        return QStringList{source, target, title};
    };
    const QStringList expected = {QString::fromStdString(kLower[1]), QString::fromStdString(kLower[1]),
                                  QStringLiteral("ハッシュ比較 (CRC-32)")};
    DropFiles({Write("copy.txt", "123456789")}, field);
    EXPECT_EQ(field->text(), QStringLiteral("copy.txtは一致しました。"));
    EXPECT_EQ(comparisonWindow(), expected);

    QApplication::clipboard()->setText(QString::fromStdString(kUpper[1]));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(field->text(), QStringLiteral("貼り付けた値は一致しました。"));
    EXPECT_EQ(comparisonWindow(), expected);
}

}  // namespace
}  // namespace kelvash::test
