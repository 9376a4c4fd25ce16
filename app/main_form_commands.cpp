// TMainForm's start-up, quit and list commands.
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "app/display_string.h"
#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "app/settings_flush.h"
#include "app/status_panes.h"
#include "core/file_list.h"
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

}  // namespace

void TMainForm::FormCreate(const std::vector<std::string>& arguments)
{
    NextGrid1Model->ClearRows();
    files_.sList.clear();
    files_.StorList.clear();
    if (!arguments.empty()) {
        // A failing fill is shown and start-up goes on, so the window still
        // opens with its settings.
        Run([&, this] {
            ExpandNames(arguments);
            FillList();
        });
    }
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btn1, btn2, RzToolButton3, RzToolButton2, btn5})
        b->setEnabled(false);

    WindowPlacement placement = qt::PlacementOf(*this);
    IniSet1.LoadPlacement(kFormSection, kFormPrefix, placement);
    qt::ApplyPlacement(*this, placement);

    chk1->setChecked(IniSet1.ReadBool(kMainSection, "LOSTATS", chk1->isChecked()));
    Run([this] { SelectAlgorithm(IniSet1.ReadInteger(kMainSection, "HASHSTAS", 0)); });
    SelectRadio(OutGpItems, IniSet1.ReadInteger(kMainSection, "CHKOUT", 0));

    QuitNoConfirm = IniSet1.ReadBool(kSubSection, "QUITCHK", false);
    CompareAllRows = IniSet1.ReadBool(kSubSection, "COMPCHK", QuitNoConfirm);
    ShowCompareScope(CompareAllRows);
    // Folders of the arguments that could not be read are a failure to
    // report: their warning keeps the pane, not the scope.
    if (!unreadable_.empty()) ShowUnreadableFolders();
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

bool TMainForm::QuitCommand()
{
    IniSet1.SavePlacement(kFormSection, kFormPrefix, qt::PlacementOf(*this));
    IniSet1.WriteBool(kMainSection, "LOSTATS", chk1->isChecked());
    IniSet1.WriteInteger(kMainSection, "HASHSTAS", AlgorithmIndex());
    IniSet1.WriteInteger(kMainSection, "CHKOUT", OutGpItems->checkedId());
    if (QuitNoConfirm) return true;
    return dialogs_->AskYesNo(this, tr("終了処理"), tr("アプリケーションを終了していいですか?"));
}

void TMainForm::qExitClick()
{
    if (!QuitCommand()) return;
    closing_ = true;
    close();
}

void TMainForm::FlushSettings() { FlushOrReport(IniSet1, *dialogs_); }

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
        const QString path = DisplayString(f.path);
        if (!paths.contains(path)) paths << path;  // a folder given twice is met twice
    }
    StaText1->SetText(kWarning + QString::number(paths.size()));
    StaText1->setToolTip(paths.join(QLatin1Char('\n')));
}

void TMainForm::FillList()
{
    // The message box of a file that cannot be opened runs events: nothing
    // may start a second fill under this one.
    if (filling_) return;
    filling_ = true;
    Prog1->SetPercent(0);
    // The view learns of the new rows when the fill ends, however it ends,
    // and before a message box lets it paint in the middle.
    struct EndFill {
        TMainForm* form;
        ~EndFill()
        {
            form->NextGrid1Model->Reload();
            form->filling_ = false;
            if (form->unreadableToShow_) form->ShowUnreadableFolders();
            form->unreadableToShow_ = false;
        }
    } endFill{this};

    FillCallbacks callbacks;
    callbacks.progress = [this](int percent) { Prog1->SetPercent(percent); };
    callbacks.hashWidth = [this](int width) {
        if (NextGrid1->columnWidth(clHash) != width) NextGrid1->setColumnWidth(clHash, width);
    };
    callbacks.cannotOpen = [this](const std::string& path, int) {
        NextGrid1Model->Reload();
        dialogs_->Message(this, DisplayString(CannotOpenText(path)));
    };
    callbacks.cannotRead = [this](const std::string& path, int error) {
        NextGrid1Model->Reload();
        dialogs_->Message(this, DisplayString(CannotReadText(path, error)));
    };
    kelvash::FillList(files_, engines_, AlgorithmIndex(), callbacks);
}

void TMainForm::Drop1Drop(const std::vector<std::string>& paths)
{
    if (filling_) return;
    ResetCompareField();
    NextGrid1Model->ClearRows();
    ExpandNames(paths);
    FillList();
}

void TMainForm::L2Click()
{
    const auto paths = dialogs_->OpenFiles(this);
    if (!paths) return;
    NextGrid1Model->ClearRows();
    ExpandNames(*paths);
    FillList();
}

void TMainForm::HashGropClick()
{
    NextGrid1Model->ClearRows();
    FillList();
}

void TMainForm::NextGrid1CellClick(int, int row)
{
    if (row >= 0 && row < static_cast<int>(files_.StorList.size()))
        StaText1->SetPath(DisplayString(ShortPathOf(files_.StorList[static_cast<size_t>(row)])));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btn1, btn2, RzToolButton2, RzToolButton3})
        SetButtonEnabled(b, true);
}

void TMainForm::NextGrid1DblClick()
{
    if (files_.StorList.empty()) return;
    const int r = NextGrid1->SelectedRow();
    if (r < 0 || r >= NextGrid1Model->rowCount()) return;
    NextGrid1Model->ToggleCheck(r);
}

void TMainForm::RzToolButton2Click()
{
    if (files_.StorList.empty()) return;
    NextGrid1Model->DeleteRow(NextGrid1->SelectedRow());
}

void TMainForm::BitBtn1Click()
{
    ResetCompareField();
    NextGrid1Model->ClearRows();
    files_.sList.clear();
    files_.StorList.clear();
}

void TMainForm::btn4Click()
{
    NextGrid1Model->SetAllChecked(true);
    SetButtonEnabled(btn5, true);
    SetButtonEnabled(btn4, false);
}

void TMainForm::btn5Click()
{
    NextGrid1Model->SetAllChecked(false);
    SetButtonEnabled(btn5, false);
    SetButtonEnabled(btn4, true);
}

}  // namespace kelvash::app
