// The main window TMainForm: the tool bar, the algorithm list, the list
// grid with its full paths, the bottom strip and the status bar; start-up,
// the quit command and the list commands. Handlers read the controls, call
// the core and show what it gives.
#pragma once

#include <QMainWindow>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/comparison.h"
#include "core/file_list.h"
#include "core/file_rows.h"
#include "core/settings_file.h"
#include "digest/file_digest.h"
#include "gui/digest_runner.h"
#include "gui/main_window_port.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace kelvash::qt {
class IUserDialogs;
}

namespace kelvash::gui {
class TGlyphPane;
class TProgressPane;
class TStatusText;
class TVerifyRun;
}  // namespace kelvash::gui

namespace kelvash::app {

class TBarMenu;
class TCompareDrop;
class TFileListModel;
class TLockedSplitter;
class TNextGrid;

struct MainFormSetup {
    std::string settingsPath;            // the file IniSet1 loads and writes
    std::vector<std::string> arguments;  // names from the command line, as bytes
    std::string checkFile;               // --check: a checksum file to check at start-up
    qt::IUserDialogs* dialogs = nullptr; // message boxes and the open dialog; null: the real ones
};

class TMainForm : public QMainWindow, public gui::IMainWindowPort {
    Q_OBJECT
public:
    explicit TMainForm(MainFormSetup setup, QWidget* parent = nullptr);
    // Writes the settings file unless the window's closing wrote it.
    ~TMainForm() override;
    // The program ends on a termination signal: writes the settings file
    // now, with the placement and options the quit command stores, and reports a failure on standard error, never in a box (no one
    // may be there to answer it, and the session waits for us).
    void EndOnSignal();

    // What the dialogs ask of the window (gui::IMainWindowPort).
    QWidget* Window() override { return this; }
    TIniSettings& Settings() override { return IniSet1; }
    qt::IUserDialogs& Dialogs() override { return *dialogs_; }
    void SetQuitNoConfirm(bool on) override { QuitNoConfirm = on; }
    void SetCompareAllRows(bool all) override { CompareAllRows = all; }
    void SetLowerCaseDigests(bool lower) override;

    void ShowCompareScope(bool all) override;
    // An algorithm reached with the arrow keys is computed after this pause
    // (a click computes at once), so stepping across the group runs once.
    static constexpr int kAlgorithmPauseMs = 400;
    // The last comparison, which the comparison window shows.
    const ComparisonRecord& LastComparison() const { return Comparison; }

private:
    // The in-memory settings file; loaded before the window is built.
    TIniSettings IniSet1;
    bool CompareAllRows = false;
    bool QuitNoConfirm = false;

    // The selected item of HashGrop; -1 when none is selected.
    int AlgorithmIndex() const;
    // Selects an item as the code of the window does: a change of item is a
    // change of algorithm (HashGropClick). Past the last item selects the
    // last, below 0 none.
    void SelectAlgorithm(int index);

    // Controls and components, named as the window's design names them.
    QToolBar* ToolBar1 = nullptr;
    QToolButton* RzToolButton1 = nullptr;  // ファイル
    QToolButton* RzToolButton3 = nullptr;  // 詳細
    QToolButton* RzToolButton2 = nullptr;  // 消去
    QToolButton* Config1 = nullptr;        // 設定
    QToolButton* About1 = nullptr;         // バージョン
    QToolButton* qExit = nullptr;          // 終了
    QToolButton* VerifyBtn = nullptr;      // 検証
    QGroupBox* HashGrop = nullptr;
    QButtonGroup* HashGropItems = nullptr;
    QPushButton* btn3 = nullptr;           // 前面表示
    QCheckBox* chk1 = nullptr;             // 新規取得
    TLockedSplitter* RzSplitter1 = nullptr;
    TFileListModel* NextGrid1Model = nullptr;
    TNextGrid* NextGrid1 = nullptr;
    QGroupBox* OutGp1 = nullptr;
    QButtonGroup* OutGpItems = nullptr;
    QLineEdit* DiffEdit = nullptr;
    QToolButton* btn6 = nullptr;
    QToolButton* btn1 = nullptr;
    QToolButton* btn2 = nullptr;
    QToolButton* btn4 = nullptr;
    QToolButton* btn5 = nullptr;
    QPushButton* BitBtn1 = nullptr;        // 全消去
    gui::TStatusText* StaText1 = nullptr;
    gui::TProgressPane* Prog1 = nullptr;
    QToolButton* AbortBtn = nullptr;       // 中止: stops a running fill or comparison
    gui::TGlyphPane* Grf1 = nullptr;
    TBarMenu* Pmenu1 = nullptr;
    QAction* Topmost1 = nullptr;           // 最前面に表示

    // Commands.
    void L2Click();              // open files
    void RzToolButton2Click();   // delete the selected row
    void BitBtn1Click();         // clear the list
    void btn4Click();            // check all
    void btn5Click();            // uncheck all
    void btn3Click();            // always on top, with its status text
    void Topmost1Click();        // always on top from the menu item
    void qExitClick();           // quit
    void HashGropClick();        // switch the algorithm
    void NextGrid1CellClick(int column, int row);
    void NextGrid1DblClick();
    void Drop1Drop(const std::vector<std::string>& paths);
    // The keyboard's and the clipboard's commands (main_form_keys.cpp).
    void OpenFolderClick();      // a folder through the folder dialog
    void SelectAllClick();       // every row selected
    void CopyDigestsClick();     // the selected rows' digests to the clipboard

    // Copying, saving and exporting (main_form_outputs.cpp).
    void C1Click();              // the selected row to the clipboard
    void btn2Click();            // the selected row to a file
    void N3Click();              // the checked rows to OutGp1's target
    void N7Click();              // the list as comma-separated UTF-16 text
    void HTMLS1Click();          // the list as an HTML table
    // Comparison on DiffEdit, the comparison window and the detail window.
    ComparisonRecord Comparison;                            // the last comparison
    TCompareDrop* Drop2 = nullptr;                          // what DiffEdit takes
    void Drop2Drop(const std::vector<std::string>& paths);  // files dropped on DiffEdit
    void DiffEditPaste(const QString& text);                // a digest pasted or dropped on it
    void btn6Click();                                       // the comparison window
    void RzToolButton3Click();                              // the detail window

    // Checksum files (main_form_verify.cpp): the list filled with the files
    // one names, each row with its verdict; a single file checked against
    // the checksum file beside it; the list written as one.
    void VerifyClick();          // チェックサムファイルで検証...
    void SaveChecksumClick();    // チェックサムファイルとして保存...
    // Lists and checks the files checksumFile names; false when a run goes on.
    bool VerifyChecksumFile(const std::string& checksumFile);
    // A list command's names: one checksum file is checked, one file with a
    // checksum file beside it is checked against it once listed; true when
    // either was started (the caller then lists nothing).
    bool VerifyInstead(const std::vector<std::string>& paths);
    gui::TVerifyRun* Verify1 = nullptr;

    // Building the list: names into StorList, then one row per entry.
    // The digests are made off the window thread (main_form_fill.cpp):
    // FillList returns when the fill has ended, and the window paints and
    // answers meanwhile.
    void ExpandNames(const std::vector<std::string>& names);
    void FillList();
    // Esc, AbortBtn and the quit command: a running fill or comparison
    // stops; returns when its threads have ended.
    void StopDigests();

public:
    // A fill or a comparison runs: the commands that change the list wait.
    // A digest run of any window counts too: the program has one runner.
    bool Busy() const;
    gui::TDigestRunner& Digests() { return *digests_; }

    // The context menu of the tool bar: the always-on-top item.
    QMenu* createPopupMenu() override;

private:
    // The settings dialog and the About box (main_form_settings.cpp).
    void Config1Click();
    void About1Click();

    // Runs a handler; a failure that escapes it is shown in the error box.
    template <class Command>
    void Run(Command&& command);

protected:
    // Every close request of the window manager runs the quit command.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    // Keys, accessible names and the algorithm's pause (main_form_keys.cpp).
    void BuildKeyboard();
    void AlgorithmChosen();
    void ShowAlgorithmCaption();  // the digest column's caption names the algorithm
    QTimer* algorithmPause_ = nullptr;
    bool algorithmByKey_ = false;  // an arrow key is moving through HashGrop
    void BuildToolBar();
    void BuildMenus();
    QWidget* BuildLeftPane();
    QWidget* BuildRightPane();
    QWidget* BuildBottomStrip();
    void BuildStatusBar();
    // Names the controls after their members (objectName), so that tests and
    // tools find them without reaching into the form.
    void NameControls();
    // AbortBtn, Esc, and the progress shown while digests run.
    void BuildDigestRunner();
    // The algorithm of the selected item; none when no item is selected.
    std::optional<AlgorithmId> ChosenAlgorithm() const;
    // Starts the runner on paths with the chosen algorithm (with none, the
    // rows get the files' sizes only); false while a run goes on.
    bool StartDigests(const std::vector<std::string>& paths, gui::TDigestRunner::Apply apply,
                      std::function<void()> afterBatch = {});
    void DigestsStarted();
    // The run has ended: the controls are the user's again, and the
    // command that started it goes on (afterRun_).
    void DigestsFinished(gui::TDigestRunner::Ending ending);
    // The end of a fill, when its run has ended (main_form_fill.cpp).
    struct FillRun;
    void FillEnded(FillRun& fill, gui::TDigestRunner::Ending ending);
    // The end of a dropped file's comparison, when its digest is there.
    void ComparisonDigested(const std::string& target, const QString& name, FileDigestOutcome& outcome,
                            gui::TDigestRunner::Ending ending);
    void FormCreate(const std::vector<std::string>& arguments);
    // Steps 1 and 2 of the quit command: the placement and the options
    // into IniSet1.
    void StoreWindowSettings();
    // The quit command; true when the window may close.
    bool QuitCommand();
    void ResetCompareField();
    // The folders the last add could not read, counted in StaText1 and
    // named in its tooltip; none takes an earlier warning away.
    void ShowUnreadableFolders();
    void BuildComparison();
    void BuildVerification();
    void VerificationStarted();
    void VerifiedRowsCame();
    void VerificationFinished(bool stopped);
    // After a fill of one file: its verdict against the checksum file beside it.
    void CheckAgainstSibling(const std::string& checksumFile, const std::string& expected);
    // Selects a row and scrolls to it.
    void ShowRow(int row);
    QString verifyNote_;  // which checksum file a single file was checked against
    // Steps shared by a dropped file and a pasted digest.
    bool BeginComparison();
    void FinishComparison(const std::string& target, const QString& name, DigestMatch match);
    void FlushSettings();
    // Writes the settings file at program end, once; a failure goes to the
    // error box.
    void WriteSettingsAtEnd();
    // Connects a button to its command; only connected buttons are ever enabled.
    void Wire(QAbstractButton* button, void (TMainForm::*command)());
    void SetButtonEnabled(QAbstractButton* button, bool enabled);

    // The outputs' shared steps (main_form_outputs.cpp). The start of the
    // row outputs empties the clipboard and sList; false when nothing is listed.
    bool StartRowOutput();
    const FileRow* SelectedFileRow() const;  // null when it is no row
    // dlgSave1, opening with the name chosen last, then the question before
    // replacing a file; nothing when the user cancels either.
    std::optional<std::string> AskSaveName();
    // The question before replacing an existing file; true: write.
    bool ConfirmOverwrite(const std::string& path);
    std::string dlgSave1FileName_;
    // The digests as the user reads them: lower-case digits when chosen
    // (kLowerCaseKey); the rows keep upper case.
    bool lowerCaseDigests_ = false;
    std::vector<FileRow> RowsAsShown() const;
    FileRow RowAsShown(const FileRow& row) const;
    std::string DigestAsShown(const std::string& digest) const;
    // The caption of the algorithm row's digest was made with; empty when none.
    std::string RowAlgorithmCaption(const FileRow& row) const;

    std::unique_ptr<qt::IUserDialogs> ownDialogs_;
    qt::IUserDialogs* dialogs_ = nullptr;
    FileTable files_;
    // Declared after the rows: it stops its threads before they go.
    std::unique_ptr<gui::TDigestRunner> digests_;
    // What goes on when the running digests end.
    std::function<void(gui::TDigestRunner::Ending)> afterRun_;
    QSet<QAbstractButton*> wired_;
    bool closing_ = false;
    bool settingsWritten_ = false;  // at program end, by WriteSettingsAtEnd or EndOnSignal
    bool filling_ = false;  // a FillList runs
    // The folders the last ExpandNames could not read; shown when its fill
    // ends (unreadableToShow_).
    std::vector<UnreadableFolder> unreadable_;
    bool unreadableToShow_ = false;
    bool comparing_ = false;  // a comparison runs (its boxes run events)
    QString pasteComplaint_;  // why the last paste was refused, until a comparison is made
};

}  // namespace kelvash::app

#include "gui/command_guard.h"

template <class Command>
void kelvash::app::TMainForm::Run(Command&& command)
{
    gui::RunGuarded(*dialogs_, this, std::forward<Command>(command));
}
