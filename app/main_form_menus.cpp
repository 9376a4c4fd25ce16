// TMainForm's command map: the tool bar, the main menu Menu1 and the
// list's pop-up menu Pmenu1. A command that is not built yet has no entry
// point: its menu items are left out and its tool button stays disabled.
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "app/bar_menu.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "gui/image_lists.h"
#include "platform/qt/topmost.h"

namespace kelvash::app {

namespace {

using Command = void (TMainForm::*)();

// One row of a menu table. AddEntries turns a row with a caption and a command into an action,
// treats a row without a caption as a possible separator, and drops a row without a command
// without leaving a gap.
struct MenuEntry {
    const char* caption;  // nullptr: a separator
    int picture;          // of gui::ImgList1; -1 none
    Command command;      // nullptr: not built yet, left out
    const char* keys = nullptr;  // its shortcut, shown in the menu (portable text)
};

// keys takes its default of nullptr, so a separator never carries a shortcut; AddEntries only
// reads its null caption.
constexpr MenuEntry kSeparator{nullptr, -1, nullptr};

// One tool button. member names the TMainForm field that receives the button made for the row, and
// spacerBefore puts a tool bar separator in front of it.
struct ToolEntry {
    QToolButton* TMainForm::*member;
    const char* caption;
    const char* hint;
    int picture;
    Command command;
    bool spacerBefore;
};

// Fills menu with the built entries of a table, without doubled, leading
// or trailing separators; each action made goes to connect with its
// command.
template <size_t N, class Connect>
void AddEntries(QMenu* menu, const MenuEntry (&entries)[N], bool keysActive, const Connect& connect)
{
    // A separator row only arms a separator, and only once the menu holds an action. A leading one
    // is dropped, a run of them adds one, and a trailing one has no later action to add it.
    bool separatorDue = false;
    for (const MenuEntry& e : entries) {
        if (!e.caption) {
            separatorDue = !menu->isEmpty();
            continue;
        }
        // Checked after the separator row, so a row without a command neither adds the pending
        // separator nor cancels it; the next built row still gets it.
        if (!e.command) continue;
        if (separatorDue) menu->addSeparator();
        separatorDue = false;
        // The captions are only marked with QT_TRANSLATE_NOOP in TMainForm's context, so they are
        // translated here, when the menu is built.
        QAction* action = menu->addAction(TMainForm::tr(e.caption));
        if (e.picture >= 0) action->setIcon(gui::ImgList1().Icon(e.picture));
        if (e.keys) {
            // keys is ASCII portable text such as "Ctrl+Shift+O", which QKeySequence parses from a
            // string.
            action->setShortcut(QKeySequence(QString::fromLatin1(e.keys)));
            // The pop-up only shows the keys; the main menu's item takes them.
            if (!keysActive) action->setShortcutContext(Qt::WidgetShortcut);
        }
        // The caller decides how the action reaches its command; BuildMenus passes connectCommand
        // for both the main menu and the pop-up.
        connect(action, e.command);
    }
}

}  // namespace

// Each button made is stored in the TMainForm field named by its row, so RzToolButton1, VerifyBtn
// and the others refer to these widgets once this has run.
void TMainForm::BuildToolBar()
{
    // The handlers are the window's own: the tables live here.
    static const ToolEntry kToolBar[] = {
        {&TMainForm::RzToolButton1, QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "ファイル"),
         QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "ファイルを読み込みます。"), gui::img1::OpenFiles, &TMainForm::L2Click, false},
        {&TMainForm::VerifyBtn, QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "検証"),
         QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "チェックサムファイルに書かれたファイルを検証します。(Ctrl+Shift+V)"), -1,
         &TMainForm::VerifyClick, false},
        {&TMainForm::RzToolButton3, QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "詳細"),
         QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "現在選択しているデータの詳細を表示"), gui::img1::Details, &TMainForm::RzToolButton3Click, false},
        {&TMainForm::RzToolButton2, QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "消去"),
         QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "選択している項目を削除します。"), gui::img1::DeleteRow, &TMainForm::RzToolButton2Click, false},
        {&TMainForm::Config1, QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "設定"),
         QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "各種設定を行います。"), gui::img1::Settings, &TMainForm::Config1Click, false},
        {&TMainForm::About1, QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "バージョン"),
         QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "バージョン情報を表示します。"), gui::img1::Version, &TMainForm::About1Click, true},
        {&TMainForm::qExit, QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "終了"),
         QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "アプリケーションを終了します。"), gui::img1::Quit, &TMainForm::qExitClick, false},
    };

    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(29);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Buttons go in table order. Only the version row sets spacerBefore, so one separator falls
    // between Settings and Version.
    for (const ToolEntry& e : kToolBar) {
        if (e.spacerBefore) ToolBar1->addSeparator();
        auto* button = new QToolButton(ToolBar1);
        button->setText(tr(e.caption));
        button->setToolTip(tr(e.hint));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setMinimumWidth(60);
        ToolBar1->addWidget(button);
        this->*e.member = button;
        // A row without a command still gets its button and its member, but the button is
        // disabled.
        if (e.command)
            Wire(button, e.command);
        else
            button->setEnabled(false);
    }
    // The open button lights up under the pointer.
    QIcon open;
    // Each state gets the picture at its normal size and the one made with the 16, 2.0 arguments.
    // An auto-raised QToolButton draws Active while under the pointer, and Disabled uses the plain
    // picture.
    open.addPixmap(gui::ImgList1().Pixmap(gui::img1::OpenFiles), QIcon::Normal);
    open.addPixmap(gui::ImgList1().Pixmap(gui::img1::OpenFiles, 16, 2.0), QIcon::Normal);
    open.addPixmap(gui::ImgList1().Pixmap(gui::img1::OpenFilesHot), QIcon::Active);
    open.addPixmap(gui::ImgList1().Pixmap(gui::img1::OpenFilesHot, 16, 2.0), QIcon::Active);
    open.addPixmap(gui::ImgList1().Pixmap(gui::img1::OpenFiles), QIcon::Disabled);
    RzToolButton1->setIcon(open);
    // RzToolButton1 is skipped because its icon was set just above. Rows with picture -1, such as
    // VerifyBtn, keep no icon here; BuildVerification sets VerifyBtn's.
    for (const ToolEntry& e : kToolBar)
        if (e.member != &TMainForm::RzToolButton1 && e.picture >= 0) (this->*e.member)->setIcon(gui::ImgList1().Icon(e.picture));
}

void TMainForm::BuildMenus()
{
    // The rows with keys get shortcuts that are live in the main menu, because addMenu passes
    // keysActive as true.
    static const MenuEntry kFileMenu[] = {
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "ファイルの読込み (&L)"), gui::img1::OpenFilesHot, &TMainForm::L2Click, "Ctrl+O"},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "フォルダーの読込み (&O)"), gui::img1::OpenFiles, &TMainForm::OpenFolderClick, "Ctrl+Shift+O"},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "チェックサムファイルで検証... (&V)"), -1, &TMainForm::VerifyClick, "Ctrl+Shift+V"},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "リストをテキスト形式で保存 (&T)"), gui::img1::SaveFile, &TMainForm::N7Click},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "リストをHTML形式で保存 (&S)"), gui::img1::Details, &TMainForm::HTMLS1Click},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "チェックサムファイルとして保存... (&K)"), gui::img1::SaveFile, &TMainForm::SaveChecksumClick},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "終了 (&X)"), gui::img1::Quit, &TMainForm::qExitClick, "Ctrl+Q"},
    };

    // The Del shortcut here is the one TKeepDelete stops while DiffEdit has focus, so a Delete
    // typed there does not remove rows.
    static const MenuEntry kProcessMenu[] = {
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "選択を消去 (&D)"), gui::img1::DeleteRow, &TMainForm::RzToolButton2Click, "Del"},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "リストを消去 (&E)"), gui::img1::ClearList, &TMainForm::BitBtn1Click},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "すべて選択 (&A)"), -1, &TMainForm::SelectAllClick, "Ctrl+A"},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "ハッシュ値をコピー (&H)"), gui::img1::Clipboard, &TMainForm::CopyDigestsClick, "Ctrl+C"},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "選択をクリップボードへ (&C)"), gui::img1::Clipboard, &TMainForm::C1Click},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "選択をファイルへ保存 (&F)"), gui::img1::SaveFile, &TMainForm::btn2Click},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "チェックした項目を出力する (&O)"), gui::img1::OutputChecked, &TMainForm::N3Click},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "詳細を表示する (&V)"), gui::img1::Details, &TMainForm::RzToolButton3Click},
    };

    static const MenuEntry kOtherMenu[] = {
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "設定 (&S)"), gui::img1::Settings, &TMainForm::Config1Click},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "バージョン情報 (&V)"), gui::img1::Version, &TMainForm::About1Click},
    };

    // Same commands as the main menu, without pictures. Its keys repeat the main menu's; if both
    // were window shortcuts, Qt would see each key twice and fire neither, so AddEntries gets
    // keysActive false.
    static const MenuEntry kPopupMenu[] = {
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "消去 (&D)"), -1, &TMainForm::RzToolButton2Click, "Del"},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "ハッシュ値をコピー (&H)"), -1, &TMainForm::CopyDigestsClick, "Ctrl+C"},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "選択をクリップボードへ (&C)"), -1, &TMainForm::C1Click},
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "選択をファイルへ保存(&S)"), -1, &TMainForm::btn2Click},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "チェックした項目を出力する (&O)"), -1, &TMainForm::N3Click},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "詳細表示 (&L)"), -1, &TMainForm::RzToolButton3Click},
        kSeparator,
        {QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "終了 (&X)"), -1, &TMainForm::qExitClick, "Ctrl+Q"},
    };

    // The member pointer is captured by value, and each trigger goes through Run, the same way the
    // tool bar and keyboard handlers reach their commands.
    const auto connectCommand = [this](QAction* action, Command command) {
        connect(action, &QAction::triggered, this, [this, command] { Run([this, command] { (this->*command)(); }); });
    };
    QMenuBar* bar = menuBar();
    // A menu whose rows are all left out is deleted instead of shown empty on the bar.
    auto addMenu = [&](const char* title, const auto& entries) {
        auto* menu = new TBarMenu(tr(title), bar);
        AddEntries(menu, entries, true, connectCommand);
        if (menu->isEmpty())
            delete menu;
        else
            bar->addMenu(menu);
    };
    // QT_TR_NOOP only marks the titles; addMenu translates them with tr.
    addMenu(QT_TR_NOOP("ファイル (&F)"), kFileMenu);
    addMenu(QT_TR_NOOP("処理 (&R)"), kProcessMenu);
    addMenu(QT_TR_NOOP("その他 (&A)"), kOtherMenu);
    // An exit item sits directly on the menu bar as well as in the file menu; both end in
    // qExitClick through Run.
    QAction* quit = bar->addAction(tr("終了 (&X)"));
    connect(quit, &QAction::triggered, this, [this] { Run([this] { qExitClick(); }); });

    Pmenu1 = new TBarMenu(QString(), this);
    AddEntries(Pmenu1, kPopupMenu, false, connectCommand);
    // For a scroll area such as the grid, customContextMenuRequested gives pos in viewport
    // coordinates, so it is mapped to global from the viewport, not from NextGrid1.
    NextGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NextGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Pmenu1->popup(NextGrid1->viewport()->mapToGlobal(pos)); });

    // Not added to any menu here; createPopupMenu adds it each time the tool bar's context menu is
    // built.
    Topmost1 = new QAction(tr("最前面に表示"), this);
    Topmost1->setCheckable(true);
    Topmost1->setIcon(gui::ImgList1().Icon(gui::img1::StayOnTop));
    connect(Topmost1, &QAction::triggered, this, [this] { Run([this] { Topmost1Click(); }); });
}

// Overrides QMainWindow's menu of tool bars, so the tool bar's context menu holds only the
// always-on-top item. A fresh menu is made on each request, while Topmost1 stays owned by the
// window.
QMenu* TMainForm::createPopupMenu()
{
    // The window menu of the window manager cannot take an item of ours:
    // the always-on-top item lives in the context menu of the tool bar.
    auto* menu = new QMenu(this);
    // The check mark is read from the window on every request instead of being kept, so it matches
    // the current state however that state was changed.
    Topmost1->setChecked(qt::IsTopmost(*this));
    menu->addAction(Topmost1);
    return menu;
}

}  // namespace kelvash::app
