/*
 * Implements the main window's settings dialog, reached through gui::IMainWindowPort. The
 * constructor builds and connects the widgets, then FormCreate loads the stored options and
 * shortcut state; every handler runs through Run. Checkbox handlers apply their option to the main
 * window at once, and the shortcut buttons create or delete the Send To shortcut and its
 * file-manager menu entries. Settings reach the file only in btn4Click. btn4's enabled state
 * serves as the pending-changes flag: each change sets it, a successful flush clears it, and Close
 * or Escape asks while it is set.
 */
#include "settings/config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/command_words.h"
#include "core/context_menus.h"
#include "core/shortcuts.h"
#include "gui/command_guard.h"
#include "gui/display_string.h"
#include "gui/main_window_port.h"
#include "gui/settings_flush.h"
#include "gui/status_panes.h"
#include "platform/posix/settings_location.h"
#include "platform/qt/fonts.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/window_placement.h"
#include "settings/about_box.h"
#include "settings/credits.h"

namespace kelvash::settings {

namespace {

// The settings section holding this dialog's keys.
const char kSubSection[] = "SUBCONFIG";

std::string Bytes(const QString& text)
{
    // encodeName converts text to the local 8-bit file-name encoding, so a typed path keeps the
    // bytes the file system uses.
    const QByteArray b = QFile::encodeName(text);
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QPushButton* Button(QWidget* parent, const char* caption, const char* hint)
{
    // The callers mark caption and hint with QT_TR_NOOP, and they are translated here in
    // TConfigForm's context, where those marks file them.
    auto* b = new QPushButton(TConfigForm::tr(caption), parent);
    b->setToolTip(TConfigForm::tr(hint));
    b->setAutoDefault(false);  // Enter in the fields presses nothing
    return b;
}

// The program's icon, for the shortcuts' Icon=.
std::string ProgramIconSvg()
{
    QFile file(QStringLiteral(":/pictures/kelvash.svg"));
    // An unreadable resource gives "", which btn1Click passes to InstallProgramIcon as it is.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

}  // namespace

TConfigForm::TConfigForm(gui::IMainWindowPort& owner)
    : QDialog(owner.Window()), owner_(owner), env_(posix::UserEnvironment::Current())
{
    // env_ is taken once in the initializer list; every shortcut path this dialog works out comes
    // from it.
    BuildWindow();
    // After BuildWindow, so the signals are already connected when FormCreate sets the checkboxes;
    // that is why FormCreate ends by clearing btn4.
    FormCreate();
}

template <class Handler>
void TConfigForm::Run(Handler&& handler)
{
    // Every signal handler of the dialog and the Escape key pass through here, with the owner's
    // dialogs and this form handed to RunGuarded.
    gui::RunGuarded(owner_.Dialogs(), this, std::forward<Handler>(handler));
}

void TConfigForm::BuildWindow()
{
    setWindowTitle(tr("設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(qt::WindowFont());
    // Opens here every time: the stored placement is never read back.
    qt::ApplyPlacement(*this, WindowPlacement{.left = 361, .top = 220, .right = 361 + 412, .bottom = 220 + 309});
    qt::SetOuterMaximumSize(*this, QSize(412, 310));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(BuildShortcutGroup());

    auto* middle = new QHBoxLayout;
    auto* options = new QFrame(this);
    options->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* optionsLayout = new QVBoxLayout(options);
    QuitChk1 = new QCheckBox(tr("終了確認を行わない。"), options);
    QuitChk1->setToolTip(tr("チェックすると終了時に確認の問合せを行いません。"));
    ComperChk = new QCheckBox(tr("比較は全データを対象"), options);
    LowerChk1 = new QCheckBox(tr("ハッシュ値を小文字で表示"), options);
    LowerChk1->setObjectName(QStringLiteral("LowerChk1"));
    LowerChk1->setToolTip(tr("チェックするとハッシュ値を sha256sum などと同じ小文字で表示・コピー・保存します。"));
    optionsLayout->addWidget(QuitChk1);
    optionsLayout->addWidget(ComperChk);
    optionsLayout->addWidget(LowerChk1);
    optionsLayout->addStretch(1);
    MainPanel1 = new QFrame(this);
    static_cast<QFrame*>(MainPanel1)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // The options frame and MainPanel1 share the width 3 to 2.
    middle->addWidget(options, 3);
    middle->addWidget(MainPanel1, 2);
    layout->addLayout(middle, 1);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(35);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addStretch(1);
    btn4 = Button(strip, QT_TR_NOOP("更新"), QT_TR_NOOP("変更内容を修正します。"));
    btn3 = Button(strip, QT_TR_NOOP("閉じる"), QT_TR_NOOP("ウィンドウを閉じます。"));
    stripLayout->addWidget(btn4);
    stripLayout->addWidget(btn3);
    layout->addWidget(strip);

    StsText1 = new gui::TStatusText(this);
    StsText1->setMinimumWidth(0);
    StsText1->setMaximumWidth(QWIDGETSIZE_MAX);
    StsText1->setFixedHeight(19);
    layout->addWidget(StsText1);

    // toggled fires on programmatic setChecked too, so loading the settings in FormCreate also
    // runs these handlers.
    connect(QuitChk1, &QCheckBox::toggled, this, [this] { Run([this] { QuitChk1Click(); }); });
    connect(ComperChk, &QCheckBox::toggled, this, [this] { Run([this] { ComperChkClick(); }); });
    connect(LowerChk1, &QCheckBox::toggled, this, [this] { Run([this] { LowerChk1Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { Run([this] { btn4Click(); }); });
    connect(btn3, &QPushButton::clicked, this, [this] { Run([this] { btn3Click(); }); });
}

QWidget* TConfigForm::BuildShortcutGroup()
{
    grp1 = new QGroupBox(tr("ショートカット"), this);
    grp1->setFixedHeight(122);
    auto* layout = new QHBoxLayout(grp1);
    layout->setContentsMargins(6, 2, 6, 4);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    tdLabel1 = new QLabel(tr("ショートカットの作成先"), grp1);
    RunAsComb = new QComboBox(grp1);
    RunAsComb->setEditable(true);
    // NoInsert keeps typed paths out of the list, so indexes 0 to 3 stay the four places.
    RunAsComb->setInsertPolicy(QComboBox::NoInsert);
    RunAsComb->addItems({tr("規定値（送る）"), tr("ディスクトップ"), tr("スタート メニュー"), tr("スタート アップ")});
    RunAsComb->setToolTip(tr("デフォルトで\"送る\"のフォルダへショートカットを作成します。"));
    RunAsComb->setMinimumContentsLength(10);
    RunAsComb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Fq2 = new QLabel(tr("パラメーター"), grp1);
    QFont bold = Fq2->font();
    bold.setBold(true);
    Fq2->setFont(bold);
    Edit1 = new QLineEdit(grp1);
    auto* buttons = new QHBoxLayout;
    btn1 = Button(grp1, QT_TR_NOOP("作成"), QT_TR_NOOP("ショートカットを作成します。"));
    btn2 = Button(grp1, QT_TR_NOOP("削除"), QT_TR_NOOP("ショートカットを削除します。"));
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    for (QWidget* w : std::initializer_list<QWidget*>{tdLabel1, RunAsComb, Fq2, Edit1}) left->addWidget(w);
    left->addLayout(buttons);
    layout->addLayout(left, 1);

    sCut1 = new QGroupBox(tr("備考"), grp1);
    sCut1->setFixedWidth(170);
    auto* note = new QVBoxLayout(sCut1);
    note->setContentsMargins(4, 0, 4, 2);
    URLLabel1 = new QLabel(tr("デフォルトではショートカットを'送る'に作成します。\n"
                                "作成ボタンが押せない状態の時は既に作成されています、"
                                "その場合は削除ボタンでショートカットを削除できます。"),
                           sCut1);
    URLLabel1->setWordWrap(true);
    QFont small = URLLabel1->font();
    small.setPixelSize(10);
    URLLabel1->setFont(small);
    URLLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->addWidget(URLLabel1, 1);
    layout->addWidget(sCut1);

    // activated fires only on the user's choice, so setCurrentIndex in FormCreate does not run
    // RunAsCombChange.
    connect(RunAsComb, &QComboBox::activated, this, [this](int item) { Run([=, this] { RunAsCombChange(item); }); });
    // textEdited fires on typing only, not on setEditText, so ShowLinkPath does not come back
    // here.
    connect(RunAsComb->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { Run([&, this] { RunAsCombEdited(text); }); });
    connect(btn1, &QPushButton::clicked, this, [this] { Run([this] { btn1Click(); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { Run([this] { btn2Click(); }); });
    return grp1;
}

void TConfigForm::FormCreate()
{
    // The defaults are the main window's at start-up, so opening the dialog
    // on a file without these keys changes nothing there.
    QuitChk1->setChecked(owner_.Settings().ReadBool(kSubSection, "QUITCHK", false));
    ComperChk->setChecked(owner_.Settings().ReadBool(kSubSection, "COMPCHK", QuitChk1->isChecked()));
    LowerChk1->setChecked(owner_.Settings().ReadBool(kSubSection, gui::kLowerCaseKey, false));

    // Only the Send To shortcut decides which of create and delete is enabled.
    const std::string sendTo = ShortcutPath(ShortcutPlace::SendTo, env_);
    const bool present = ShortcutExists(sendTo);
    btn1->setEnabled(!present);
    btn2->setEnabled(present);

    // No place is chosen, yet the edit shows the Send To path through ShowLinkPath.
    RunAsComb->setCurrentIndex(-1);
    ShowLinkPath(sendTo);
    // Last, since the setChecked calls above may have run handlers that enable it.
    btn4->setEnabled(false);
}

void TConfigForm::ShowLinkPath(const std::string& path)
{
    // linkPath_ keeps the path as given; the combo and status line show its display string.
    linkPath_ = path;
    RunAsComb->setEditText(gui::DisplayString(path));
    StsText1->SetText(gui::DisplayString(path));
}

void TConfigForm::RunAsCombChange(int item)
{
    ShowLinkPath(ShortcutPath(ShortcutPlaceOf(item), env_));
    btn4->setEnabled(true);
}

void TConfigForm::RunAsCombEdited(const QString& text)
{
    // Typed text becomes the link path as it stands; the status line shows it unconverted.
    linkPath_ = Bytes(text);
    StsText1->SetText(text);
    btn4->setEnabled(true);
}

void TConfigForm::btn1Click()
{
    btn4->setEnabled(true);
    auto fail = [this](const std::string& why) {
        StsText1->SetText(tr("ショートカットを作成できません: ") + gui::DisplayString(why));
    };
    // SplitWords yields nothing for an unclosed quote or backslash, which stops the creation
    // before anything is written.
    const std::optional<std::vector<std::string>> words = SplitWords(Edit1->text().toStdString());
    if (!words) return fail(tr("パラメーターの引用符か \\ が閉じていません").toStdString());
    const ShortcutPlace place = ShortcutPlaceOf(RunAsComb->currentIndex());
    const std::string program = posix::ProgramFilePath();
    const DesktopEntry entry = ShortcutEntry(program, *words, TAboutBox::tr(kCreditLine).toStdString());
    std::string why;
    if (!WriteShortcut(LinkPath(), place, entry, env_, &why)) return fail(why);
    // The icon is installed only once the shortcut is written.
    InstallProgramIcon(env_, ProgramIconSvg());
    QString done = tr("ショートカットを作成しました。");
    // Send To also goes into the file managers' own context menus.
    if (place == ShortcutPlace::SendTo && !WriteContextMenus(program, env_, &why))
        done += tr("ファイル マネージャーのメニューには追加できません: ") + gui::DisplayString(why);
    RefreshApplicationMenus(env_);
    StsText1->SetText(done);
    // The buttons switch even when the menus failed, since the shortcut itself was written.
    btn1->setEnabled(false);
    btn2->setEnabled(true);
}

void TConfigForm::btn2Click()
{
    btn4->setEnabled(true);
    // The context-menu entries go with it, also when it is gone already.
    std::string why;
    const bool menusRemoved = RemoveContextMenus(env_, &why);
    // Always the Send To shortcut, not the path in the combo.
    const bool removed = DeleteShortcut(ShortcutPath(ShortcutPlace::SendTo, env_));
    // The icon goes only when AnyShortcutLeft finds none; this runs before the result is checked,
    // so also when the deletion failed.
    if (!AnyShortcutLeft(env_)) RemoveProgramIcon(env_);
    // A failed deletion leaves both buttons as they were and drops any menu error from the
    // message.
    if (!removed) {
        StsText1->SetText(tr("ファイルの削除に失敗しました。"));
        return;
    }
    RefreshApplicationMenus(env_);
    btn1->setEnabled(true);
    btn2->setEnabled(false);
    QString done = tr("ショートカットを削除しました。");
    if (!menusRemoved) done += tr("ファイル マネージャーのメニューから削除できません: ") + gui::DisplayString(why);
    StsText1->SetText(done);
}

void TConfigForm::QuitChk1Click()
{
    btn4->setEnabled(true);
    owner_.SetQuitNoConfirm(QuitChk1->isChecked());
}

void TConfigForm::ComperChkClick()
{
    btn4->setEnabled(true);
    // Both the scope display and the comparison setting follow the box at once; the file gets it
    // in btn4Click.
    owner_.ShowCompareScope(ComperChk->isChecked());
    owner_.SetCompareAllRows(ComperChk->isChecked());
}

void TConfigForm::LowerChk1Click()
{
    btn4->setEnabled(true);
    // Applied to the main window at once; written to the file only by btn4Click.
    owner_.SetLowerCaseDigests(LowerChk1->isChecked());
}

void TConfigForm::btn4Click()
{
    owner_.SetCompareAllRows(ComperChk->isChecked());
    // FormCreate does not read SHOTBUILD back; it always starts on Send To.
    owner_.Settings().WriteString(kSubSection, "SHOTBUILD", LinkPath());
    owner_.Settings().SavePlacement("SUBFORM", "FORMCONST", qt::PlacementOf(*this));
    owner_.Settings().WriteBool(kSubSection, "QUITCHK", QuitChk1->isChecked());
    owner_.Settings().WriteBool(kSubSection, "COMPCHK", ComperChk->isChecked());
    owner_.Settings().WriteBool(kSubSection, gui::kLowerCaseKey, LowerChk1->isChecked());
    // A file that could not be written leaves the changes pending, so
    // Close still asks.
    if (gui::FlushOrReport(owner_.Settings(), owner_.Dialogs())) btn4->setEnabled(false);
}

void TConfigForm::btn3Click()
{
    if (btn4->isEnabled()) {
        // No keeps the dialog open with btn4 still enabled.
        if (!owner_.Dialogs().AskYesNoWarning(this, tr("問合せ・・・"),
                                              tr("変更が更新されていません\nこのまま終了しますか?")))
            return;
        // Yes flushes what the settings already hold, without writing this dialog's current
        // values; the dialog closes whatever the flush gives.
        gui::FlushOrReport(owner_.Settings(), owner_.Dialogs());
    }
    close();
}

void TConfigForm::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through btn3Click, so pending changes get the question instead of QDialog's
    // immediate reject.
    if (event->matches(QKeySequence::Cancel)) {
        Run([this] { btn3Click(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kelvash::settings
