// The output commands: the selected and checked rows to the clipboard or a
// file, the list as text and HTML, through their buttons and menu items,
// with the shared save dialog, the question before replacing a file and a
// failing write.
#include <QButtonGroup>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <sys/stat.h>

#include "app/bar_menu.h"
#include "support/file_size_limit.h"
#include "support/without_privileges.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

// あいうえお: five characters, ten places.
const std::string kJapanese = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A";

class OutputsTest : public WindowTest {
protected:
    // readme.txt ("abc", CRC-32 352441C2) and あいうえお (empty).
    app::TMainForm& OpenWithTwoFiles()
    {
        app::TMainForm& form = Open({Write("readme.txt", "abc"), Write(kJapanese, "")});
        Show();
        return form;
    }

    static QString ClipboardText() { return QApplication::clipboard()->text(); }
    static void SetClipboard(const char* text) { QApplication::clipboard()->setText(QString::fromUtf8(text)); }

    QAction* Item(QMenu* menu, const char* caption) const
    {
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(caption)) return a;
        ADD_FAILURE() << "no menu item " << caption;
        return nullptr;
    }
    QAction* MainMenuItem(const char* menu, const char* caption) const
    {
        for (QAction* a : form_->menuBar()->actions())
            if (a->text() == QString::fromUtf8(menu) && a->menu()) return Item(a->menu(), caption);
        ADD_FAILURE() << "no menu " << menu;
        return nullptr;
    }
    void Trigger(QAction* action)
    {
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    // The three row outputs and the two list exports, from the main menu.
    void SelectionToFile() { Trigger(MainMenuItem("処理 (&R)", "選択をファイルへ保存 (&F)")); }
    void CheckedRows() { Trigger(MainMenuItem("処理 (&R)", "チェックした項目を出力する (&O)")); }
    void ListAsText() { Trigger(MainMenuItem("ファイル (&F)", "リストをテキスト形式で保存 (&T)")); }
    void ListAsHtml() { Trigger(MainMenuItem("ファイル (&F)", "リストをHTML形式で保存 (&S)")); }

    void SaveTo(const std::string& name) { dialogs_.saveAnswers.push_back(Path(name)); }
};

const char kReadmeTable[] =
    "File       Hash     Size\r\n"
    "---------- -------- -\r\n"
    "readme.txt 352441C2 3\r\n"
    "---------------------\r\n";

TEST_F(OutputsTest, SelectionToTheClipboardFromTheButtonAndBothMenus)
{
    OpenWithTwoFiles();
    ClickCell(0, clName);
    ASSERT_TRUE(Find<QToolButton>("btn1")->isEnabled());
    Find<QToolButton>("btn1")->click();
    EXPECT_EQ(ClipboardText(), QString::fromUtf8(kReadmeTable));

    ClickCell(1, clSize);
    Trigger(Item(Find<app::TBarMenu>("Pmenu1"), "選択をクリップボードへ (&C)"));
    const std::string japanese = "File       Hash     Size\r\n"
                                 "---------- -------- -\r\n" +
                                 kJapanese + " 00000000 0\r\n---------------------\r\n";
    EXPECT_EQ(ClipboardText(), QString::fromStdString(japanese));

    SetClipboard("old");
    Trigger(MainMenuItem("処理 (&R)", "選択をクリップボードへ (&C)"));
    EXPECT_EQ(ClipboardText(), QString::fromStdString(japanese));
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(OutputsTest, AnEmptyListOnlyEmptiesTheClipboard)
{
    Open();
    Show();
    const std::function<void()> commands[] = {
        [&] { Trigger(MainMenuItem("処理 (&R)", "選択をクリップボードへ (&C)")); },
        [&] { SelectionToFile(); },
        [&] { CheckedRows(); },
        [&] { Trigger(Item(Find<app::TBarMenu>("Pmenu1"), "チェックした項目を出力する (&O)")); },
    };
    for (const auto& command : commands) {
        SetClipboard("old");
        command();
        EXPECT_EQ(ClipboardText(), QString());
    }
    EXPECT_TRUE(dialogs_.saveOpenedWith.empty());
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(OutputsTest, ASelectedRowPastTheEndOutputsNothing)
{
    OpenWithTwoFiles();
    ClickCell(1, clName);
    ChooseMenuItem(QStringLiteral("選択を消去 (&D)"));  // the grid keeps its selected row, now past the end
    ASSERT_EQ(Grid()->SelectedRow(), 1);
    SetClipboard("old");
    Find<QToolButton>("btn1")->click();
    EXPECT_EQ(ClipboardText(), QString());
    Find<QToolButton>("btn2")->click();
    EXPECT_TRUE(dialogs_.saveOpenedWith.empty());
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(OutputsTest, SelectionToAFileLeavesTheClipboardEmptyAndTheDialogKeepsTheName)
{
    OpenWithTwoFiles();
    ClickCell(0, clHash);
    SetClipboard("old");
    SaveTo("selection.txt");
    Find<QToolButton>("btn2")->click();
    EXPECT_EQ(ReadFile(Path("selection.txt")), kReadmeTable);
    EXPECT_EQ(ClipboardText(), QString());

    // Cancelled: nothing written, the clipboard emptied all the same.
    SetClipboard("old");
    Trigger(Item(Find<app::TBarMenu>("Pmenu1"), "選択をファイルへ保存(&S)"));
    EXPECT_EQ(ClipboardText(), QString());

    // The list exports share the dialog and leave the clipboard alone.
    SetClipboard("kept");
    SaveTo("list.csv");
    ListAsText();
    EXPECT_EQ(ClipboardText(), QStringLiteral("kept"));
    EXPECT_EQ(dialogs_.saveOpenedWith,
              (std::vector<std::string>{"", Path("selection.txt"), Path("selection.txt")}));
    const std::u16string csv = u"False,10,readme.txt,352441C2,3\r\nFalse,14,\u3042\u3044\u3046\u3048\u304A,00000000,0\r\n";
    std::string expected = "\xFF\xFE";
    for (const char16_t u : csv) expected += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    EXPECT_EQ(ReadFile(Path("list.csv")), expected);
    ListAsHtml();  // cancelled
    EXPECT_EQ(dialogs_.saveOpenedWith.back(), Path("list.csv"));
}

TEST_F(OutputsTest, CheckedRowsGoWhereOutGp1Says)
{
    OpenWithTwoFiles();
    GridModel()->ToggleCheck(1);
    const std::string table = "File       Hash     Size    \r\n"
                              "----------- --------- ---------\r\n" +
                              kJapanese + " 00000000        0\r\n------------------------------\r\n";
    Find<QButtonGroup>("OutGpItems")->button(0)->click();
    CheckedRows();
    EXPECT_EQ(ClipboardText(), QString::fromStdString(table));
    EXPECT_TRUE(dialogs_.saveOpenedWith.empty());

    Find<QButtonGroup>("OutGpItems")->button(1)->click();
    SaveTo("checked.txt");
    Trigger(Item(Find<app::TBarMenu>("Pmenu1"), "チェックした項目を出力する (&O)"));
    EXPECT_EQ(ReadFile(Path("checked.txt")), table);
    EXPECT_EQ(ClipboardText(), QString());
}

TEST_F(OutputsTest, NoOutputTargetOutputsNothing)
{
    WriteSettings("[MAINCONFIG]\nCHKOUT=-1\n");
    OpenWithTwoFiles();
    ASSERT_EQ(Find<QButtonGroup>("OutGpItems")->checkedId(), -1);
    GridModel()->ToggleCheck(0);
    SetClipboard("old");
    CheckedRows();
    EXPECT_EQ(ClipboardText(), QString());
    EXPECT_TRUE(dialogs_.saveOpenedWith.empty());
}

TEST_F(OutputsTest, SavingOverAFileAsksFirst)
{
    OpenWithTwoFiles();
    const std::string existing = Write("list.txt", "old");
    dialogs_.answerYes = false;
    SaveTo("list.txt");
    ListAsText();
    ASSERT_EQ(dialogs_.Count("question"), 1);
    EXPECT_TRUE(dialogs_.shown.back().text.contains(QString::fromStdString(existing)));
    EXPECT_EQ(ReadFile(existing), "old");

    dialogs_.answerYes = true;
    SaveTo("list.txt");
    ListAsText();
    EXPECT_EQ(dialogs_.Count("question"), 2);
    EXPECT_EQ(ReadFile(existing).substr(0, 4), std::string("\xFF\xFE" "F\0", 4));

    SaveTo("new.txt");
    ListAsText();
    EXPECT_EQ(dialogs_.Count("question"), 2) << "a new file is not asked about";
}

TEST_F(OutputsTest, AFailedWriteNamesTheFileAndKeepsTheOldOne)
{
    OpenWithTwoFiles();
    const std::string existing = Write("list.html", "old");
    // A file size limit stands in for a full disk (a read-only folder does
    // not stop root).
    {
        kelvash::testing::FileSizeLimit limit(16);
        SaveTo("list.html");
        ListAsHtml();
    }

    ASSERT_EQ(dialogs_.Count("error"), 1);
    EXPECT_TRUE(dialogs_.shown.back().text.contains(QString::fromStdString(existing))) << dialogs_.shown.back().text.toStdString();
    EXPECT_EQ(ReadFile(existing), "old");
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
}

// The save dialog's name is written as a shell redirection would write
// it: a folder that is not there is not made, and a file the user may not
// write stays; both get the error box naming the file.
TEST_F(OutputsTest, AMissingFolderOrAFileTheUserMayNotWriteIsNotWritten)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        const char* name;
        bool exists;
        mode_t mode;
        bool asNobody;  // when the test runs as root (root writes a read-only file)
        bool rootOnly;  // only root can give the file to another user
    };
    const Case cases[] = {
        {"a missing folder", "nofolder/list.txt", false, 0, false, false},
        {"a missing folder below a missing folder", "no/folder/list.txt", false, 0, false, false},
        {"a read-only file", "read-only.txt", true, 0444, true, false},
        {"another user's file", "theirs.txt", true, 0644, true, true},
    };
    OpenWithTwoFiles();
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && !root) continue;
        const std::string path = Path(c.name);
        if (c.exists) {
            Write(c.name, "old");
            ::chmod(path.c_str(), c.mode);
        }
        const int errors = dialogs_.Count("error");
        SaveTo(c.name);
        {
            std::optional<kelvash::testing::WithoutPrivileges> nobody;
            if (c.asNobody) nobody.emplace();
            ListAsText();
        }
        ASSERT_EQ(dialogs_.Count("error"), errors + 1);
        EXPECT_TRUE(dialogs_.shown.back().text.contains(QString::fromStdString(path)))
            << dialogs_.shown.back().text.toStdString();
        if (c.exists) {
            EXPECT_EQ(ReadFile(path), "old");
        } else {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
}

// A name may hold a line break or a tab on Linux: the list shows it on one
// line with the control's picture, and the tables write it as shown.
TEST_F(OutputsTest, ANameWithALineBreakIsOneLineInTheListAndInTheTable)
{
    Open({Write("two\nlines\t.txt", "abc")});
    Show();
    const std::string shown = "two\xE2\x90\x8Alines\xE2\x90\x89.txt";
    EXPECT_EQ(GridModel()->index(0, clName).data().toString(), QString::fromStdString(shown));
    ClickCell(0, clName);
    Find<QToolButton>("btn1")->click();
    // The name takes 14 columns, one for each picture.
    EXPECT_EQ(ClipboardText(), QString::fromStdString("File" + std::string(11, ' ') + "Hash     Size\r\n" +
                                                      std::string(14, '-') + " -------- -\r\n" + shown +
                                                      " 352441C2 3\r\n" + std::string(25, '-') + "\r\n"));
}

TEST_F(OutputsTest, HtmlColumnsFollowTheScreenTextColumnsTheIndex)
{
    OpenWithTwoFiles();
    QHeaderView* header = Grid()->horizontalHeader();
    header->moveSection(header->visualIndex(clHash), 0);
    header->resizeSection(clName, 150);
    GridModel()->ToggleCheck(0);
    SaveTo("list.html");
    ListAsHtml();
    const std::string html = ReadFile(Path("list.html"));
    ASSERT_FALSE(html.empty());
    const auto at = [&](const std::string& piece) {
        const size_t p = html.find(piece);
        EXPECT_NE(p, std::string::npos) << piece;
        return p;
    };
    EXPECT_LT(at("<b>\r\nHash\r\n"), at("<b>\r\nCH\r\n"));
    EXPECT_LT(at("<b>\r\nCH\r\n"), at("<b>\r\nIc\r\n"));
    EXPECT_LT(at("<b>\r\nIc\r\n"), at("<b>\r\nファイル名\r\n"));
    EXPECT_LT(at("<b>\r\nファイル名\r\n"), at("<b>\r\nサイズ\r\n"));
    at("<td bgcolor=\"#ffffff\" width=\"150\">");
    // The first data cell of the first row is its digest; its check mark follows.
    const size_t row = at("<tr>\r\n<td bgcolor=\"#ffffff\" align=\"left\"");
    EXPECT_LT(row, at("352441C2"));
    EXPECT_LT(at("352441C2"), at("True"));

    SaveTo("list.csv");
    ListAsText();
    const std::string csv = ReadFile(Path("list.csv"));
    EXPECT_EQ(csv.substr(2, 10), std::string("T\0r\0u\0e\0,\0", 10));
}

// A file that could not be read has no digest in any output: its reason
// is shown beside the row, never written where a digest goes.
TEST_F(OutputsTest, ARowThatCouldNotBeReadGivesNoDigestToAnyOutput)
{
    const std::string readme = Write("readme.txt", "abc");
    const std::string fifo = Path("pipe");  // listed, then refused by the readers
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Open();
    Show();
    ChooseAlgorithm(1);  // MD-5
    DropFiles({readme, fifo});
    ASSERT_EQ(dialogs_.Count("message"), 1);
    ASSERT_FALSE(Listed().Row(1).failure.empty());
    const std::string abc = "900150983CD24FB0D6963F7D28E17F72";
    const auto noReason = [&](const std::string& text) {
        EXPECT_EQ(text.find(Listed().Row(1).failure), std::string::npos) << text;
        EXPECT_EQ(text.find("開けません"), std::string::npos) << text;
    };

    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText().toStdString(), abc + "  readme.txt\n");

    ClickButton("btn4");  // check all
    CheckedRows();
    const std::string table = ClipboardText().toStdString();
    noReason(table);
    // The name, no digest, the size: as the table writes a row without one.
    EXPECT_NE(table.find("pipe" + std::string(7 + 33 + 7, ' ') + "0\r\n"), std::string::npos) << table;

    SaveTo("list.csv");
    ListAsText();
    const std::string utf16 = ReadFile(Path("list.csv"));
    const QString csv = QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size() / 2);
    noReason(csv.toStdString());
    EXPECT_EQ(csv.count(QString::fromLatin1(abc)), 1);

    SaveTo("list.md5");
    Trigger(MainMenuItem("ファイル (&F)", "チェックサムファイルとして保存... (&K)"));
    EXPECT_EQ(ReadFile(Path("list.md5")), QString::fromLatin1(abc).toLower().toStdString() + "  readme.txt\n");
}

}  // namespace
}  // namespace kelvash::test
