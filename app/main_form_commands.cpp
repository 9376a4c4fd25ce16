// TMainForm's start-up, quit and list commands.
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "app/column_widths.h"
#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "core/file_list.h"
#include "gui/display_string.h"
#include "gui/settings_flush.h"
#include "gui/status_panes.h"
#include "digest/algorithms.h"
#include "digest/file_digest.h"
#include "platform/qt/topmost.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/window_placement.h"
#include "translations/translate.h"

namespace kelvash::app {

namespace {

const char kFormSection[] = "FORMCONST";
const char kFormPrefix[] = "MAINFORM";
const char kMainSection[] = "MAINCONFIG";
const char kSubSection[] = "SUBCONFIG";

// Selects item index of a radio group: above the last item the last one,
// below 0 none.
void SelectRadio(QButtonGroup* group, int index)
{
    const int last = static_cast<int>(group->buttons().size()) - 1;
    if (index >= 0) {
        group->button(std::min(index, last))->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

// HASHSTAS holds the algorithm's settings value, which is its place in the
// group while every algorithm has its row; a value past them selects the
// last one, a negative one none.
int AlgorithmIndexOfSetting(int value)
{
    if (value < 0) return -1;
    if (const Algorithm* algorithm = AlgorithmBySettingsValue(value))
        return static_cast<int>(PositionOf(algorithm->id));
    return std::numeric_limits<int>::max();
}

}  // namespace

void TMainForm::FormCreate(const std::vector<std::string>& arguments)
{
    NextGrid1Model->ClearRows();
    files_.sList.clear();
    files_.StorList.clear();
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btn1, btn2, RzToolButton3, RzToolButton2, btn5})
        b->setEnabled(false);

    WindowPlacement placement = qt::PlacementOf(*this);
    IniSet1.LoadPlacement(kFormSection, kFormPrefix, placement);
    qt::ApplyPlacement(*this, placement);
    NextGrid1->Widths().Restore(IniSet1, kMainSection);

    chk1->setChecked(IniSet1.ReadBool(kMainSection, "LOSTATS", chk1->isChecked()));
    Run([this] { SelectAlgorithm(AlgorithmIndexOfSetting(IniSet1.ReadInteger(kMainSection, "HASHSTAS", 0))); });
    SelectRadio(OutGpItems, IniSet1.ReadInteger(kMainSection, "CHKOUT", 0));

    QuitNoConfirm = IniSet1.ReadBool(kSubSection, "QUITCHK", false);
    CompareAllRows = IniSet1.ReadBool(kSubSection, "COMPCHK", QuitNoConfirm);
    ShowCompareScope(CompareAllRows);
    SetLowerCaseDigests(IniSet1.ReadBool(kSubSection, gui::kLowerCaseKey, false));
    if (!arguments.empty()) {
        // The names of the command line are listed once the window is shown
        // and its event loop runs, with the algorithm already restored: the
        // user sees the rows come and can stop them or close the window. A
        // failing fill is shown in the error box; the window stays. Folders
        // of the arguments that could not be read are counted in the pane
        // when the fill ends, over the scope.
        QTimer::singleShot(0, this, [this, arguments] {
            Run([&, this] {
                ExpandNames(arguments);
                FillList();
            });
        });
    }
}

int TMainForm::AlgorithmIndex() const { return HashGropItems->checkedId(); }

void TMainForm::SelectAlgorithm(int index)
{
    const int before = AlgorithmIndex();
    SelectRadio(HashGropItems, index);
    // A checked item reports itself through HashGropItems; clearing the
    // selection does not, so it is a change of its own here.
    if (AlgorithmIndex() == -1 && before != -1) HashGropClick();
}

void TMainForm::ShowCompareScope(bool all)
{
    Grf1->SetPicture(all ? 16 : 17);
    StaText1->SetText(all ? tr("全データが比較対象です") : tr("チェック データが比較対象です"));
}

void TMainForm::StoreWindowSettings()
{
    IniSet1.SavePlacement(kFormSection, kFormPrefix, qt::PlacementOf(*this));
    IniSet1.WriteBool(kMainSection, "LOSTATS", chk1->isChecked());
    const std::optional<AlgorithmId> algorithm = ChosenAlgorithm();
    IniSet1.WriteInteger(kMainSection, "HASHSTAS", algorithm ? AlgorithmOf(*algorithm).SettingsValue() : -1);
    IniSet1.WriteInteger(kMainSection, "CHKOUT", OutGpItems->checkedId());
    NextGrid1->Widths().Store(IniSet1, kMainSection);
}

bool TMainForm::QuitCommand()
{
    StopDigests();  // a running fill or comparison ends before the question
    StoreWindowSettings();
    if (QuitNoConfirm) return true;
    return dialogs_->AskYesNo(this, tr("終了処理"), tr("アプリケーションを終了していいですか?"));
}

void TMainForm::qExitClick()
{
    if (!QuitCommand()) return;
    closing_ = true;
    close();
}

void TMainForm::FlushSettings() { gui::FlushOrReport(IniSet1, *dialogs_); }

void TMainForm::WriteSettingsAtEnd()
{
    if (settingsWritten_) return;
    settingsWritten_ = true;
    FlushSettings();
}

void TMainForm::EndOnSignal()
{
    if (settingsWritten_) return;
    settingsWritten_ = true;
    // What the quit command stores: the session ends the program as the
    // user would have, without the question.
    StoreWindowSettings();
    std::string error;
    if (IniSet1.Flush(&error)) return;
    // The path as its bytes: the terminal or the journal shows it as it is.
    const std::string text = tr("設定ファイルを書き込めません: %1: %2").toStdString();
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 texts::Format(text, {IniSet1.FileName(), error}).c_str());
}

void TMainForm::btn3Click()
{
    const bool on = !qt::IsTopmost(*this);
    qt::SetTopmost(*this, on);
    StaText1->SetText(on ? tr(" 最前面に表示します。") : tr(" 最前面表示を解除しました。"));
}

void TMainForm::Topmost1Click() { qt::SetTopmost(*this, !qt::IsTopmost(*this)); }

void TMainForm::ResetCompareField()
{
    QPalette light = DiffEdit->palette();
    light.setColor(QPalette::Base, light.color(QPalette::Midlight));
    DiffEdit->setPalette(light);
    DiffEdit->clear();
}

void TMainForm::ExpandNames(const std::vector<std::string>& names)
{
    unreadable_ = kelvash::ExpandNames(files_, names, chk1->isChecked());
    unreadableToShow_ = true;
}

void TMainForm::ShowUnreadableFolders()
{
    const QString kWarning = tr("読めないフォルダーがあります: ");
    if (unreadable_.empty()) {
        if (StaText1->Text().startsWith(kWarning)) StaText1->SetText({});
        StaText1->setToolTip({});
        return;
    }
    QStringList paths;
    for (const UnreadableFolder& f : unreadable_) {
        const QString path = gui::DisplayString(f.path);
        if (!paths.contains(path)) paths << path;  // a folder given twice is met twice
    }
    StaText1->SetText(kWarning + QString::number(paths.size()));
    StaText1->setToolTip(paths.join(QLatin1Char('\n')));
}

void TMainForm::Drop1Drop(const std::vector<std::string>& paths)
{
    if (Busy() || VerifyInstead(paths)) return;
    ResetCompareField();
    NextGrid1Model->ClearRows();
    ExpandNames(paths);
    FillList();
}

void TMainForm::L2Click()
{
    if (Busy()) return;
    const auto paths = dialogs_->OpenFiles(this);
    if (!paths || VerifyInstead(*paths)) return;
    NextGrid1Model->ClearRows();
    ExpandNames(*paths);
    FillList();
}

void TMainForm::HashGropClick()
{
    // A fill of the algorithm before is stopped: its digests are not
    // wanted any more. HashGrop is disabled under any other run.
    if (filling_ && !comparing_) StopDigests();
    if (filling_) {
        // Its box is open: the stop ends the fill when the box closes.
        algorithmPause_->start(50);
        return;
    }
    if (Busy()) return;
    ShowAlgorithmCaption();
    NextGrid1Model->ClearRows();
    FillList();
}

void TMainForm::NextGrid1CellClick(int, int row)
{
    if (row >= 0 && row < static_cast<int>(files_.StorList.size()))
        StaText1->SetPath(gui::DisplayString(ShortPathOf(files_.StorList[static_cast<size_t>(row)])));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btn1, btn2, RzToolButton2, RzToolButton3})
        SetButtonEnabled(b, true);
}

void TMainForm::NextGrid1DblClick()
{
    if (Busy() || files_.StorList.empty()) return;
    const int r = NextGrid1->SelectedRow();
    if (r < 0 || r >= NextGrid1Model->rowCount()) return;
    NextGrid1Model->ToggleCheck(r);
}

void TMainForm::RzToolButton2Click()
{
    if (Busy() || files_.StorList.empty()) return;
    // The selected rows from the last, so the numbers before stay right.
    const std::vector<int> rows = NextGrid1->SelectedRows();
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) NextGrid1Model->DeleteRow(*r);
}

void TMainForm::BitBtn1Click()
{
    if (Busy()) return;
    ResetCompareField();
    NextGrid1Model->ClearRows();
    files_.sList.clear();
    files_.StorList.clear();
}

void TMainForm::btn4Click()
{
    if (Busy()) return;
    NextGrid1Model->SetAllChecked(true);
    SetButtonEnabled(btn5, true);
    SetButtonEnabled(btn4, false);
}

void TMainForm::btn5Click()
{
    if (Busy()) return;
    NextGrid1Model->SetAllChecked(false);
    SetButtonEnabled(btn5, false);
    SetButtonEnabled(btn4, true);
}

}  // namespace kelvash::app
