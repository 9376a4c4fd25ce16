/*
 * Builds the main window and routes its controls to the form's commands. The constructor picks the
 * dialogs, builds every control through BuildWindow, lists the start-up names with FormCreate, and
 * only then queues the check of a checksum file given at start-up. Every button goes through Wire,
 * which records it in wired_ and runs its command inside Run, so a failure that escapes a command
 * shows in the error box; SetButtonEnabled never enables an unwired button. closeEvent sends every
 * close request through the quit command and writes the settings while the message loop still
 * runs.
 */
#include "app/main_form.h"

#include <algorithm>

#include <QTimer>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/bar_menu.h"
#include "app/compare_drop.h"
#include "app/file_list_model.h"
#include "app/locked_splitter.h"
#include "app/next_grid.h"
#include "digest/algorithms.h"
#include "gui/digest_runner.h"
#include "gui/image_lists.h"
#include "gui/status_panes.h"
#include "platform/qt/fonts.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/window_placement.h"

namespace kelvash::app {

namespace {

// The left pane's designed width; BuildLeftPane widens it when the algorithm group needs more
// room.
constexpr int kLeftPaneWidth = 84;
// The window's sizes were drawn for this many algorithms; each one more
// adds a row to the group, and a longer caption widens the pane.
constexpr int kFirstAlgorithmCount = 9;
constexpr int kBottomStripHeight = 59;
// Room for "100%" over a bar still long enough to read.
constexpr int kProgressPaneWidth = 80;

// Hints are marked with QT_TR_NOOP at the call sites and translated here through TMainForm::tr.
QToolButton* FlatButton(QWidget* parent, int picture, const char* hint)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setFixedSize(20, 20);
    b->setIconSize(QSize(16, 16));
    b->setIcon(gui::ImgList1().Icon(picture));
    b->setToolTip(TMainForm::tr(hint));
    return b;
}

// Ids run 0, 1, 2... in item order, so a button's id is its item's index. items must not be empty,
// because button(0) is dereferenced. group is an output parameter, and the box owns it.
QGroupBox* RadioGroup(QWidget* parent, const char* caption, const char* hint, const QStringList& items,
                      QButtonGroup*& group)
{
    auto* box = new QGroupBox(TMainForm::tr(caption), parent);
    box->setToolTip(TMainForm::tr(hint));
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(0);
    group = new QButtonGroup(box);
    int id = 0;
    for (const QString& item : items) {
        auto* radio = new QRadioButton(item, box);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    return box;
}

}  // namespace

TMainForm::TMainForm(MainFormSetup setup, QWidget* parent)
    : QMainWindow(parent), IniSet1(setup.settingsPath), dialogs_(setup.dialogs)
{
    // With no dialogs supplied, the form creates and owns its own; dialogs_ is never null after
    // this.
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<qt::QtUserDialogs>(QStringLiteral("Kelvash"));
        dialogs_ = ownDialogs_.get();
    }
    BuildWindow();
    // Runs after BuildWindow because it fills controls that must already exist.
    FormCreate(setup.arguments);
    // Checked once the window runs, as the names are listed; after them.
    if (!setup.checkFile.empty())
        QTimer::singleShot(0, this, [this, file = setup.checkFile] { Run([&, this] { VerifyChecksumFile(file); }); });
}

// WriteSettingsAtEnd writes only once, so a close that already wrote the settings makes this a
// no-op.
TMainForm::~TMainForm() { WriteSettingsAtEnd(); }

void TMainForm::BuildWindow()
{
    setWindowTitle(QStringLiteral("Kelvash v2"));
    setWindowIcon(gui::ImgList1().Icon(gui::img1::Program));
    setFont(qt::WindowFont());
    move(310, 207);

    BuildToolBar();
    QWidget* left = BuildLeftPane();
    // The left pane is built first so that its width can be read below when sizing the window.
    RzSplitter1 = new TLockedSplitter(left, BuildRightPane(), this);
    setCentralWidget(RzSplitter1);
    BuildStatusBar();
    BuildMenus();
    BuildComparison();
    BuildVerification();
    // NameControls must follow every Build step, because it dereferences each member in its table,
    // including Pmenu1, Drop2 and Topmost1.
    NameControls();
    BuildKeyboard();

    // Example: 12 algorithms and a 17-pixel radio give 3 rows and 51 pixels of extra height; a
    // pane widened to 90 adds 6 pixels of width, for a 441×394 window. With fewer than 9
    // algorithms, max keeps the growth at 0.
    const int rows = static_cast<int>(Algorithms().size()) - kFirstAlgorithmCount;
    const QSize grown(left->width() - kLeftPaneWidth,
                      std::max(0, rows) * HashGropItems->button(0)->sizeHint().height());
    // Wide enough for the tool bar's captions, whatever the language.
    QSize design = QSize(435, 343) + grown;
    design.setWidth(std::max(design.width(), ToolBar1->sizeHint().width()));
    resize(design);
    // The minimum size grows by the same amount as the designed size.
    qt::SetOuterMinimumSize(*this, QSize(435, 325) + grown);
}

void TMainForm::NameControls()
{
    const std::pair<QObject*, const char*> named[] = {
        {ToolBar1, "ToolBar1"}, {RzToolButton1, "RzToolButton1"}, {RzToolButton3, "RzToolButton3"},
        {RzToolButton2, "RzToolButton2"}, {Config1, "Config1"}, {About1, "About1"}, {qExit, "qExit"},
        {HashGrop, "HashGrop"}, {btn3, "btn3"}, {chk1, "chk1"}, {RzSplitter1, "RzSplitter1"},
        {NextGrid1Model, "NextGrid1Model"}, {NextGrid1, "NextGrid1"}, {OutGp1, "OutGp1"}, {DiffEdit, "DiffEdit"},
        {btn6, "btn6"}, {btn1, "btn1"}, {btn2, "btn2"}, {btn4, "btn4"}, {btn5, "btn5"}, {BitBtn1, "BitBtn1"},
        {StaText1, "StaText1"}, {Prog1, "Prog1"}, {AbortBtn, "AbortBtn"}, {Grf1, "Grf1"}, {Pmenu1, "Pmenu1"},
        {Topmost1, "Topmost1"}, {Drop2, "Drop2"}, {VerifyBtn, "VerifyBtn"}, {HashGropItems, "HashGropItems"},
        {OutGpItems, "OutGpItems"},
    };
    for (const auto& [object, name] : named) object->setObjectName(QLatin1String(name));
}

QWidget* TMainForm::BuildLeftPane()
{
    auto* pane = new QWidget(this);
    pane->setFixedWidth(kLeftPaneWidth);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QStringList captions;
    for (const Algorithm& a : Algorithms())
        captions << QString::fromLatin1(a.caption.data(), static_cast<qsizetype>(a.caption.size()));
    HashGrop = RadioGroup(pane, QT_TR_NOOP("ハッシュ リスト"), QT_TR_NOOP("調べたいハッシュを選択します。"), captions,
                          HashGropItems);
    HashGrop->setFont(qt::UiGothicFont());
    // The cast holds because RadioGroup always gives the box a QVBoxLayout.
    auto* inner = static_cast<QVBoxLayout*>(HashGrop->layout());
    // The stretch pushes btn3 to the bottom of the group.
    inner->addStretch(1);
    btn3 = new QPushButton(tr("前面表示"), HashGrop);
    btn3->setFlat(true);
    btn3->setFixedSize(78, 19);
    btn3->setToolTip(tr("最前面表示の切り替えを行います。"));
    inner->addWidget(btn3, 0, Qt::AlignHCenter);
    inner->setContentsMargins(2, 4, 2, 2);
    layout->addWidget(HashGrop, 1);
    // Widens the pane when a longer caption needs more than the designed width.
    pane->setFixedWidth(std::max(kLeftPaneWidth, HashGrop->minimumSizeHint().width()));

    chk1 = new QCheckBox(tr("新規取得"), pane);
    chk1->setChecked(true);
    chk1->setFixedHeight(20);
    layout->addWidget(chk1);

    // Connected only after RadioGroup has checked item 0, so the start-up selection does not
    // trigger AlgorithmChosen. Acting only on checked=true makes a switch fire once, not again
    // when the old item is unchecked.
    connect(HashGropItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) AlgorithmChosen();
    });
    Wire(btn3, &TMainForm::btn3Click);
    return pane;
}

QWidget* TMainForm::BuildRightPane()
{
    auto* pane = new QWidget(this);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(4);

    NextGrid1Model = new TFileListModel(files_, this);
    NextGrid1 = new TNextGrid(NextGrid1Model, pane);
    layout->addWidget(NextGrid1, 1);
    layout->addWidget(BuildBottomStrip());

    // Every grid signal runs its handler inside Run, the same way the buttons do.
    connect(NextGrid1, &TNextGrid::CellClicked, this,
            [this](int column, int row) { Run([=, this] { NextGrid1CellClick(column, row); }); });
    connect(NextGrid1, &TNextGrid::DoubleClicked, this, [this] { Run([this] { NextGrid1DblClick(); }); });
    connect(NextGrid1, &TNextGrid::FilesDropped, this,
            [this](const std::vector<std::string>& paths) { Run([&, this] { Drop1Drop(paths); }); });
    return pane;
}

QWidget* TMainForm::BuildBottomStrip()
{
    auto* strip = new QWidget(this);
    strip->setFixedHeight(kBottomStripHeight);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    OutGp1 = RadioGroup(strip, QT_TR_NOOP("チェックの出力先"), QT_TR_NOOP("チェックした項目の出力先を選択します。"),
                        {tr("クリップボード"), tr("ファイル")}, OutGpItems);
    OutGp1->layout()->setContentsMargins(6, 0, 6, 2);
    layout->addWidget(OutGp1);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 6, 0, 0);
    right->setSpacing(3);
    layout->addLayout(right, 1);

    auto* compareRow = new QHBoxLayout;
    compareRow->setSpacing(2);
    DiffEdit = new QLineEdit(strip);
    DiffEdit->setReadOnly(true);
    DiffEdit->setFixedHeight(20);
    DiffEdit->setText(tr(" ここに比較するファイルをドロップ"));
    // The text above goes with the first drop; the hint and the tooltip are
    // the field's own and stay, the hint showing whenever the field is empty.
    DiffEdit->setPlaceholderText(DiffEdit->text());
    DiffEdit->setToolTip(tr("比較するファイルをここにドロップするか、ハッシュ値を貼り付けます (Ctrl+V)。"));
    QPalette light = DiffEdit->palette();
    // The read-only field takes the palette's Midlight colour as its background.
    light.setColor(QPalette::Base, light.color(QPalette::Midlight));
    DiffEdit->setPalette(light);
    btn6 = FlatButton(strip, gui::img1::Compare, "");
    btn6->setEnabled(false);
    compareRow->addWidget(DiffEdit, 1);
    compareRow->addWidget(btn6);
    right->addLayout(compareRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(4);
    auto* box = new QFrame(strip);
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(2, 1, 2, 1);
    boxLayout->setSpacing(1);
    btn1 = FlatButton(box, gui::img1::Clipboard, QT_TR_NOOP("現在の選択をクリップボードへ"));
    btn2 = FlatButton(box, gui::img1::SaveFile, QT_TR_NOOP("現在の選択をファイルに印刷"));
    btn4 = FlatButton(box, gui::img1::CheckAll, QT_TR_NOOP("リストの全てにチェックを入れます。"));
    btn5 = FlatButton(box, gui::img1::UncheckAll, QT_TR_NOOP("リスト中の全てのチェックを解除します。"));
    for (QToolButton* b : {btn1, btn2, btn4, btn5}) boxLayout->addWidget(b);
    buttonRow->addWidget(box);
    buttonRow->addStretch(1);
    BitBtn1 = new QPushButton(gui::ImgList1().Icon(gui::img1::ClearList), tr("全消去"), strip);
    BitBtn1->setToolTip(tr("リストを消去します。"));
    BitBtn1->setFixedHeight(24);
    buttonRow->addWidget(BitBtn1);
    right->addLayout(buttonRow);

    Wire(btn1, &TMainForm::C1Click);
    Wire(btn2, &TMainForm::btn2Click);
    Wire(btn4, &TMainForm::btn4Click);
    Wire(btn5, &TMainForm::btn5Click);
    Wire(BitBtn1, &TMainForm::BitBtn1Click);
    return strip;
}

void TMainForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setContentsMargins(0, 0, 0, 0);
    StaText1 = new gui::TStatusText(bar);
    Prog1 = new gui::TProgressPane(bar);
    Grf1 = new gui::TGlyphPane(bar);
    Grf1->SetPicture(17);
    // The text takes the free width, so a run's progress is read whole;
    // the bar keeps a width of its own.
    Prog1->setFixedWidth(kProgressPaneWidth);
    bar->addWidget(StaText1, 1);
    bar->addWidget(Prog1);
    AbortBtn = new QToolButton(bar);
    AbortBtn->setText(tr("中止"));
    AbortBtn->setToolTip(tr("計算を中止します。(Esc)"));
    bar->addWidget(AbortBtn);
    bar->addPermanentWidget(Grf1);
    // Called last, once AbortBtn and Prog1 exist.
    BuildDigestRunner();
}

void TMainForm::Wire(QAbstractButton* button, void (TMainForm::*command)())
{
    wired_.insert(button);
    // The command is called through the member pointer inside Run.
    connect(button, &QAbstractButton::clicked, this, [this, command] { Run([this, command] { (this->*command)(); }); });
}

void TMainForm::SetButtonEnabled(QAbstractButton* button, bool enabled)
{
    // Example: SetButtonEnabled(b, true) leaves b disabled if b was never passed to Wire.
    button->setEnabled(enabled && wired_.contains(button));
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // closing_ is set once the quit command has agreed, so a later close request skips asking
    // again.
    if (!closing_) {
        // The window manager does not say whether its close button, Alt+F4
        // or its window menu asked: each runs the quit command.
        bool close = false;
        Run([&, this] { close = QuitCommand(); });
        if (!close) {
            // Ignoring the event keeps the window open when the quit command declines.
            event->ignore();
            return;
        }
        closing_ = true;
    }
    // Closing the window ends the program. The file is written while the
    // window still stands and the message loop runs, so a failure is shown
    // over the window: once the loop has ended, a box can be gone before
    // anyone sees it.
    WriteSettingsAtEnd();
    event->accept();
}

}  // namespace kelvash::app
