// The settings dialog TConfigForm ("設定"): shortcuts to the program as
// desktop entries, the quit question, the comparison scope and the case of
// the digests' digits. The check boxes act on the main window at once;
// Update stores them.
#pragma once

#include <QDialog>
#include <string>

#include "platform/posix/shell_folders.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvash::gui {
class IMainWindowPort;
class TStatusText;
}  // namespace kelvash::gui

namespace kelvash::settings {

class TConfigForm : public QDialog {
    Q_OBJECT
public:
    // Reads everything it shows now, from owner's settings and the user's
    // folders; opens over owner's window.
    explicit TConfigForm(gui::IMainWindowPort& owner);

    QGroupBox* grp1 = nullptr;          // ショートカット
    QLabel* tdLabel1 = nullptr;         // ショートカットの作成先
    QComboBox* RunAsComb = nullptr;     // the place list; its text is the link path
    QLabel* Fq2 = nullptr;              // パラメーター
    QLineEdit* Edit1 = nullptr;         // the shortcut's parameters
    QPushButton* btn1 = nullptr;        // 作成
    QPushButton* btn2 = nullptr;        // 削除
    QGroupBox* sCut1 = nullptr;         // 備考
    QLabel* URLLabel1 = nullptr;        // the note in 備考
    QCheckBox* QuitChk1 = nullptr;      // 終了確認を行わない。
    QCheckBox* ComperChk = nullptr;     // 比較は全データを対象
    QCheckBox* LowerChk1 = nullptr;     // ハッシュ値を小文字で表示
    QWidget* MainPanel1 = nullptr;      // empty panel
    QPushButton* btn4 = nullptr;        // 更新; enabled while changes are pending
    QPushButton* btn3 = nullptr;        // 閉じる
    gui::TStatusText* StsText1 = nullptr;

    // Handlers, as the controls run them.
    void RunAsCombChange(int item);       // a place chosen from the list
    void RunAsCombEdited(const QString& text);  // the link path typed
    void btn1Click();                     // create
    void btn2Click();                     // delete the Send To shortcut
    void QuitChk1Click();
    void ComperChkClick();
    void LowerChk1Click();
    void btn4Click();                     // update
    void btn3Click();                     // close, asking when changes are pending

    // The link path the combo box shows, as the file system's bytes.
    const std::string& LinkPath() const { return linkPath_; }

protected:
    // Esc is Close: it asks too while changes are pending (the dialog's
    // own Esc would close at once).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildWindow();
    QWidget* BuildShortcutGroup();
    void FormCreate();
    void ShowLinkPath(const std::string& path);
    template <class Handler>
    void Run(Handler&& handler);

    gui::IMainWindowPort& owner_;
    posix::UserEnvironment env_;
    // Kept as bytes: the combo box's text cannot hold a name that is not UTF-8.
    std::string linkPath_;
};

}  // namespace kelvash::settings
