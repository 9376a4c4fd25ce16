// The settings dialog: shortcuts in the four places, the Send To state of
// Create and Delete, the options acting on the main window at once, Update
// and Close.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <sys/stat.h>

#include "gui/status_panes.h"
#include "platform/posix/file_system.h"
#include "platform/posix/settings_location.h"
#include "platform/posix/whole_file.h"
#include "settings_fixture.h"
#include "support/desktop_entry_reader.h"

namespace kelvash::test {
namespace {

using Words = std::vector<std::string>;

class ConfigFormTest : public SettingsTest {};

// Runs first with no Send To entry, then with one written: Create (btn1) is enabled only while the
// entry is absent, Delete (btn2) only while it is there, and Update (btn4) is off because nothing
// has changed yet.
TEST_F(ConfigFormTest, OpensOnTheSendToPathWithCreateOrDeleteByItsPresence)
{
    for (const bool present : {false, true}) {
        // makeFolders is needed because the applications folder under the test's home may not
        // exist yet.
        if (present) posix::WriteFileAtomically(SendToPath(), "[Desktop Entry]\n", {.makeFolders = true});
        settings::TConfigForm& d = OpenDialog();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("設定"));
        EXPECT_EQ(d.LinkPath(), SendToPath());
        // Index -1: the dialog shows the Send To path without selecting any item of the list.
        EXPECT_EQ(d.RunAsComb->currentIndex(), -1);
        EXPECT_EQ(StatusText(), SendToPath());
        EXPECT_EQ(d.btn1->isEnabled(), !present);
        EXPECT_EQ(d.btn2->isEnabled(), present);
        EXPECT_FALSE(d.btn4->isEnabled());
        EXPECT_TRUE(d.Edit1->text().isEmpty());
    }
}

TEST_F(ConfigFormTest, ChoosingAPlaceShowsItsPathAndLeavesCreateAndDelete)
{
    posix::WriteFileAtomically(SendToPath(), "[Desktop Entry]\n", {.makeFolders = true});
    settings::TConfigForm& d = OpenDialog();
    // Ends on item 0 to show that going back to Send To still counts as a change. Each choice
    // shows that place's path in LinkPath and the status bar; Create stays off because the Send To
    // entry exists, and Update comes on because the chosen place is a setting it stores.
    for (int item : {1, 2, 3, 0}) {
        Choose(item);
        const std::string expected = PlacePath(ShortcutPlaceOf(item));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(d.LinkPath(), expected);
        EXPECT_EQ(StatusText(), expected);
        EXPECT_FALSE(d.btn1->isEnabled());
        EXPECT_TRUE(d.btn2->isEnabled());
        EXPECT_TRUE(d.btn4->isEnabled());
    }
    // With no user-dirs.dirs the desktop is the plain Desktop folder under home.
    EXPECT_EQ(PlacePath(ShortcutPlace::Desktop), home_ + "/Desktop/kelvash.desktop");
}

TEST_F(ConfigFormTest, CreateWritesAValidEntryInEachPlace)
{
    // The desktop folder is the localised one user-dirs.dirs names.
    Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
    // Item to the file Create must write; item 1 follows the XDG_DESKTOP_DIR written above, with
    // $HOME expanded.
    const struct {
        int item;
        std::string path;
    } cases[] = {
        {0, SendToPath()},
        {1, home_ + "/デスクトップ/kelvash.desktop"},
        {2, Path("data/applications/kelvash-launcher.desktop")},
        {3, Path("config/autostart/kelvash.desktop")},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SendToPath());  // Create is open only while there is none
        settings::TConfigForm& d = OpenDialog();
        Choose(c.item);
        // Single quotes keep "two words" as one argument in the written command.
        d.Edit1->setText(QStringLiteral("-a 'two words'"));
        d.btn1->click();
        EXPECT_EQ(StatusText(), "ショートカットを作成しました。") << c.path;
        EXPECT_FALSE(d.btn1->isEnabled());
        EXPECT_TRUE(d.btn2->isEnabled());
        EXPECT_TRUE(d.btn4->isEnabled());

        std::string text;
        ASSERT_EQ(posix::ReadWholeFile(c.path, text), 0) << c.path;
        testing::ExpectValidEntry(c.path, text);
        const auto keys = testing::EntryKeys(text);
        EXPECT_EQ(keys.at("Name"), "Kelvash");
        // The entry's working folder is the program's own folder.
        EXPECT_EQ(keys.at("Path"), posix::ParentFolder(posix::ProgramFilePath()));
        const Words files = {"/x/a file"};
        const Words expected = {posix::ProgramFilePath(), "-a", "two words", files[0]};
        // EntryCommand expands the entry's command for the given files: program, the two typed
        // words, then the file, whose space does not split it.
        EXPECT_EQ(testing::EntryCommand(text, files), expected) << text;
        // No place's entry hides itself or claims file types.
        EXPECT_EQ(keys.count("NoDisplay"), 0u);
        EXPECT_EQ(keys.count("MimeType"), 0u);
        struct stat st {};
        ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
        // 0100 is the owner's execute bit; only the desktop launcher (item 1) gets it.
        EXPECT_EQ((st.st_mode & 0100) != 0, c.item == 1) << c.path;
    }
    std::string icon;
    // Create also installs the program's SVG icon under the hicolor theme.
    EXPECT_EQ(posix::ReadWholeFile(Path("data/icons/hicolor/scalable/apps/kelvash.svg"), icon), 0);
    EXPECT_NE(icon.find("<svg"), std::string::npos);
}

TEST_F(ConfigFormTest, ParametersReachTheProgramAsTheWordsTyped)
{
    const struct {
        const char* typed;
        Words words;
    } cases[] = {
        {"", {}},
        {"\"C:\\My Files\" 'a \"quoted\" word'", {"C:\\My Files", "a \"quoted\" word"}},
        {"$HOME '$PATH' 50% %F %%", {"$HOME", "$PATH", "50%", "%F", "%%"}},
        {"back\\\\slash 'two\\\\' a\\ b", {"back\\slash", "two\\\\", "a b"}},
        {"`id` ';' '|' ''", {"`id`", ";", "|", ""}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SendToPath());
        settings::TConfigForm& d = OpenDialog();
        d.Edit1->setText(QString::fromUtf8(c.typed));
        d.btn1->click();
        std::string text;
        ASSERT_EQ(posix::ReadWholeFile(SendToPath(), text), 0) << c.typed;
        // The command's first word is always the program itself.
        Words expected = {posix::ProgramFilePath()};
        expected.insert(expected.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(testing::EntryCommand(text), expected) << c.typed << "\n" << text;
        testing::ExpectValidEntry(SendToPath(), text);
    }
}

TEST_F(ConfigFormTest, AFolderNameThatIsNotUtf8IsKeptAsItsBytes)
{
    // The two bytes make the folder name invalid UTF-8; setenv makes the dialog resolve its Send
    // To path under this folder.
    const std::string data = Path("data\xff\xfe");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    settings::TConfigForm& d = OpenDialog();
    const std::string sendTo = data + "/applications/kelvash-sendto.desktop";
    EXPECT_EQ(d.LinkPath(), sendTo);
    d.btn1->click();
    EXPECT_EQ(StatusText(), "ショートカットを作成しました。");
    EXPECT_TRUE(std::filesystem::exists(sendTo));
    d.btn4->click();
    // Update stores the path byte for byte after SHOTBUILD=, and Delete then finds the same file.
    EXPECT_NE(ReadFile(settings_).find("SHOTBUILD=" + sendTo), std::string::npos);
    d.btn2->click();
    EXPECT_EQ(StatusText(), "ショートカットを削除しました。");
    EXPECT_FALSE(std::filesystem::exists(sendTo));
}

TEST_F(ConfigFormTest, CreateThatCannotWriteChangesNothingButUpdate)
{
    // Each case makes Create fail in its own way: an unbalanced quote, no place at all, a relative
    // place, a folder already at the path, and a parent folder that does not exist.
    const struct {
        const char* what;
        const char* typed;
        std::string link;
    } cases[] = {
        {"open quote", "\"open", SendToPath()},
        {"no place", "", ""},
        {"relative place", "", "relative/kelvash.desktop"},
        {"folder in the way", "", Path("data/applications/kelvash-sendto.desktop")},
        {"a typed folder that is not there", "", Path("typo/kelvash.desktop")},
    };
    std::filesystem::create_directories(SendToPath());  // a folder where the file would go
    for (const auto& c : cases) {
        settings::TConfigForm& d = OpenDialog();
        d.Edit1->setText(QString::fromUtf8(c.typed));
        d.RunAsComb->setEditText(QString::fromStdString(c.link));
        // setEditText does not emit textEdited, which Qt sends only for user typing, so it is
        // emitted by hand for the dialog to take the typed place.
        emit d.RunAsComb->lineEdit()->textEdited(d.RunAsComb->currentText());
        d.btn1->click();
        // The status must start with the failure prefix and go on with a reason.
        EXPECT_EQ(StatusText().rfind("ショートカットを作成できません: ", 0), 0u) << c.what << ": " << StatusText();
        EXPECT_GT(StatusText().size(), std::string("ショートカットを作成できません: ").size()) << c.what;
        // Create stays enabled for another try, Delete stays off because no Send To entry
        // appeared, and Update is on because the typed place is pending.
        EXPECT_TRUE(d.btn1->isEnabled()) << c.what;
        EXPECT_FALSE(d.btn2->isEnabled()) << c.what;
        EXPECT_TRUE(d.btn4->isEnabled()) << c.what;
    }
    // None of the failing attempts wrote into the blocking folder or made the relative or typo
    // folders.
    EXPECT_TRUE(std::filesystem::is_empty(SendToPath()));
    EXPECT_FALSE(std::filesystem::exists("relative"));
    EXPECT_FALSE(std::filesystem::exists(Path("typo")));
}

TEST_F(ConfigFormTest, SendToBringsTheFileManagersMenusAndTheIconGoesWithTheLastEntry)
{
    const std::string icon = Path("data/icons/hicolor/scalable/apps/kelvash.svg");
    const std::string nemo = Path("data/nemo/actions/kelvash-open.nemo_action");
    const std::string uca = Path("config/Thunar/uca.xml");
    // The Nemo and Thunar folders exist beforehand, so the test can see whether their menu files
    // appear.
    std::filesystem::create_directories(Path("data/nemo"));
    std::filesystem::create_directories(Path("config/Thunar"));
    settings::TConfigForm& d = OpenDialog();

    // A Create that fails leaves no icon behind.
    d.RunAsComb->setEditText(QString::fromStdString(Path("typo/kelvash.desktop")));
    emit d.RunAsComb->lineEdit()->textEdited(d.RunAsComb->currentText());
    // Calls the slot directly instead of clicking the button.
    d.btn1Click();
    EXPECT_FALSE(std::filesystem::exists(icon));
    EXPECT_FALSE(std::filesystem::exists(nemo));

    Choose(0);
    d.btn1Click();
    EXPECT_EQ(StatusText(), "ショートカットを作成しました。");
    EXPECT_TRUE(std::filesystem::exists(nemo));
    EXPECT_NE(ReadFile(uca).find("<name>Kelvash で開く</name>"), std::string::npos);
    std::string svg;
    ASSERT_EQ(posix::ReadWholeFile(icon, svg), 0);
    // A viewBox of 0 0 48 48 tells the program's icon apart from other pictures.
    EXPECT_NE(svg.find("viewBox=\"0 0 48 48\""), std::string::npos) << "the program's icon, not a list picture";

    // Another place's entry is not the Send To kind: no menus of its own.
    std::filesystem::remove(nemo);
    Choose(1);
    d.btn1Click();
    EXPECT_FALSE(std::filesystem::exists(nemo));
    ASSERT_TRUE(std::filesystem::exists(PlacePath(ShortcutPlace::Desktop)));

    Choose(0);
    d.btn1Click();
    ASSERT_TRUE(std::filesystem::exists(nemo));
    d.btn2Click();
    EXPECT_EQ(StatusText(), "ショートカットを削除しました。");
    EXPECT_FALSE(std::filesystem::exists(SendToPath()));
    EXPECT_FALSE(std::filesystem::exists(nemo));
    EXPECT_EQ(ReadFile(uca).find("kelvash-open"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(icon));  // the desktop's launcher still shows it

    // With the desktop launcher gone and no Send To entry, Delete fails yet still removes the
    // icon, since no entry remains to use it.
    std::filesystem::remove(PlacePath(ShortcutPlace::Desktop));
    d.btn2Click();
    EXPECT_EQ(StatusText(), "ファイルの削除に失敗しました。");
    EXPECT_FALSE(std::filesystem::exists(icon));
}

TEST_F(ConfigFormTest, DeleteRemovesTheSendToEntryOnlyAndSaysWhenThereIsNone)
{
    settings::TConfigForm& d = OpenDialog();
    // Only the desktop launcher is made; there is no Send To entry yet.
    Choose(1);
    d.btn1->click();
    const std::string desktop = PlacePath(ShortcutPlace::Desktop);
    ASSERT_TRUE(std::filesystem::exists(desktop));
    ASSERT_TRUE(d.btn2->isEnabled());

    d.btn2->click();  // no Send To entry
    EXPECT_EQ(StatusText(), "ファイルの削除に失敗しました。");
    EXPECT_TRUE(std::filesystem::exists(desktop));
    // The failed Delete leaves the buttons as Create left them.
    EXPECT_FALSE(d.btn1->isEnabled());
    EXPECT_TRUE(d.btn2->isEnabled());

    posix::WriteFileAtomically(SendToPath(), "[Desktop Entry]\n", {.makeFolders = true});
    Choose(3);  // Delete follows Send To whatever is chosen
    d.btn2->click();
    EXPECT_EQ(StatusText(), "ショートカットを削除しました。");
    EXPECT_FALSE(std::filesystem::exists(SendToPath()));
    EXPECT_TRUE(std::filesystem::exists(desktop));
    // Once the Send To entry is gone, Create comes back and Delete goes off.
    EXPECT_TRUE(d.btn1->isEnabled());
    EXPECT_FALSE(d.btn2->isEnabled());
}

TEST_F(ConfigFormTest, OptionsActOnTheMainWindowAtOnceAndUpdateStoresThem)
{
    // Opens the main window so the options have something to act on.
    Open();
    settings::TConfigForm& d = OpenDialog();
    ASSERT_FALSE(ScopeIsAllRows());
    // The option changes the main window's compare scope at once, before any Update: the status
    // pane text and the Grf1 picture 16 follow it.
    d.ComperChk->click();
    EXPECT_TRUE(ScopeIsAllRows());
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral("全データが比較対象です"));
    EXPECT_EQ(Find<gui::TGlyphPane>("Grf1")->Picture(), 16);
    d.QuitChk1->click();
    EXPECT_TRUE(d.btn4->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(settings_));  // nothing stored yet

    Choose(3);
    d.btn4->click();
    EXPECT_FALSE(d.btn4->isEnabled());
    const std::string file = ReadFile(settings_);
    // Update writes the [SUBCONFIG] keys, with SHOTBUILD as the chosen Startup path and both
    // options as 1, and a [SUBFORM] section with the form's position.
    for (const std::string& line : std::vector<std::string>{"[SUBCONFIG]", "SHOTBUILD=" + PlacePath(ShortcutPlace::Startup), "QUITCHK=1",
                                    "COMPCHK=1", "[SUBFORM]", "FORMCONST=FORM", "FORMCONST.left=", "FORMCONST.height="})
        EXPECT_NE(file.find(line), std::string::npos) << line << "\n" << file;

    // After the store, unchecking acts on the window at once (picture 17) but is not saved.
    d.ComperChk->click();
    EXPECT_FALSE(ScopeIsAllRows());
    EXPECT_EQ(StatusPane()->Text(), QStringLiteral("チェック データが比較対象です"));
    EXPECT_EQ(Find<gui::TGlyphPane>("Grf1")->Picture(), 17);

    // The next opening reads the stored options and still shows Send To.
    settings::TConfigForm& again = OpenDialog();
    EXPECT_TRUE(again.QuitChk1->isChecked());
    EXPECT_TRUE(again.ComperChk->isChecked());
    // Opening again applies the stored COMPCHK=1, so the scope goes back to all rows.
    EXPECT_TRUE(ScopeIsAllRows());
    // The stored place is not shown; each opening starts on Send To.
    EXPECT_EQ(again.LinkPath(), SendToPath());
    EXPECT_FALSE(again.btn4->isEnabled());
    // The quit option acted on the window at once.
    again.close();
    // QuitAsks is false because the checked quit option already took effect.
    EXPECT_FALSE(QuitAsks());
}

TEST_F(ConfigFormTest, OpeningFollowsTheFileWithTheMainWindowsDefaults)
{
    // COMPCHK missing: it takes the QUITCHK value, as at start-up.
    WriteSettings("[SUBCONFIG]\r\nQUITCHK=1\r\n");
    // The settings file uses CR LF line ends, and the main window reads it on opening.
    Open();
    ASSERT_TRUE(ScopeIsAllRows());
    settings::TConfigForm& d = OpenDialog();
    EXPECT_TRUE(d.QuitChk1->isChecked());
    EXPECT_TRUE(d.ComperChk->isChecked());
    EXPECT_TRUE(ScopeIsAllRows());
    EXPECT_FALSE(d.btn4->isEnabled());
    d.close();
    EXPECT_FALSE(QuitAsks());
}

TEST_F(ConfigFormTest, UpdateThatCannotWriteTheFileLeavesTheChangesPending)
{
    // A plain file sits where the settings folder would be, so writing blocked/kelvash.ini fails.
    Write("blocked", "a file, not a folder");
    settings_ = Path("blocked/kelvash.ini");
    settings::TConfigForm& d = OpenDialog();
    d.QuitChk1->click();
    d.btn4->click();
    EXPECT_EQ(dialogs_.Count("error"), 1);
    // The failure shows one error dialog and leaves Update enabled, so the change is still
    // pending.
    EXPECT_TRUE(d.btn4->isEnabled());
}

// Close and Esc are one command: both ask while changes are pending.
struct CloseWay {
    const char* name;
    // A plain function pointer, so the captureless lambdas below fit.
    void (*close)(settings::TConfigForm&);
};

const CloseWay kCloseWays[] = {
    {"Close", [](settings::TConfigForm& d) { d.btn3->click(); }},
    {"Esc",
     [](settings::TConfigForm& d) {
         // To the widget with the focus, as the keyboard sends it.
         QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
         // Both press and release are sent, as a real key stroke would send them.
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(target, &press);
         QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(target, &release);
     }},
};

TEST_F(ConfigFormTest, CloseAsksWhileChangesArePending)
{
    // Each way starts from a fresh form, dialog, settings file and dialog script, so both ways see
    // the same state.
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        dialog_.reset();
        form_.reset();  // the last way's window writes its file as it goes
        std::filesystem::remove(settings_);
        dialogs_ = ScriptedDialogs();
        settings::TConfigForm& d = OpenDialog();
        d.show();
        way.close(d);  // nothing pending: closes at once
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(dialogs_.Count("question"), 0);

        settings::TConfigForm& pending = OpenDialog();
        pending.show();
        pending.QuitChk1->click();
        // The scripted question is answered No: the dialog stays open with its change and Update
        // still pending.
        dialogs_.answerYes = false;
        way.close(pending);
        ASSERT_EQ(dialogs_.Count("question"), 1);
        EXPECT_EQ(dialogs_.shown.back().title, QStringLiteral("問合せ・・・"));
        EXPECT_EQ(dialogs_.shown.back().text, QStringLiteral("変更が更新されていません\nこのまま終了しますか?"));
        EXPECT_TRUE(pending.isVisible());
        EXPECT_TRUE(pending.QuitChk1->isChecked());
        EXPECT_TRUE(pending.btn4->isEnabled());
        EXPECT_FALSE(std::filesystem::exists(settings_));

        dialogs_.answerYes = true;
        way.close(pending);
        EXPECT_FALSE(pending.isVisible());
        // Flushed: the file holds the settings in memory, which lack the
        // dialog's unsaved option.
        ASSERT_TRUE(std::filesystem::exists(settings_));
        // QUITCHK is missing from the flushed file because the dialog's change was never stored.
        EXPECT_EQ(ReadFile(settings_).find("QUITCHK"), std::string::npos);
        EXPECT_FALSE(QuitAsks());  // the option acted at once and stays for the run
    }
}

TEST_F(ConfigFormTest, TheCloseBoxClosesAtOnceEvenWithPendingChanges)
{
    settings::TConfigForm& d = OpenDialog();
    d.show();
    d.ComperChk->click();
    // The window's close box bypasses the question that Close and Esc ask.
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(dialogs_.Count("question"), 0);
    EXPECT_FALSE(std::filesystem::exists(settings_));
}

}  // namespace
}  // namespace kelvash::test
