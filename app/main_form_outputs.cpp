// TMainForm's output commands: the selected row and the checked rows as a
// small table on the clipboard or in a file, the whole list as
// comma-separated UTF-16 text or as an HTML table. The texts come from
// core/row_tables and core/list_exports; here are the clipboard, the shared
// save dialog dlgSave1 and the columns as the grid shows them. Digests go
// out in the case the list shows them in.
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QHeaderView>

#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "core/digest_case.h"
#include "core/list_exports.h"
#include "core/output_file.h"
#include "core/row_tables.h"
#include "gui/display_string.h"
#include "platform/posix/file_system.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::app {

namespace {

enum OutputTarget { kToClipboard = 0, kToFile = 1 };

void PutOnClipboard(const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

bool TMainForm::StartRowOutput()
{
    QApplication::clipboard()->clear();
    files_.sList.clear();
    return !files_.StorList.empty();
}

const FileRow* TMainForm::SelectedFileRow() const
{
    const int r = NextGrid1->SelectedRow();
    if (r < 0 || r >= files_.RowCount()) return nullptr;
    return &files_.Row(r);
}

std::optional<std::string> TMainForm::AskSaveName()
{
    const auto path = dialogs_->SaveFile(this, dlgSave1FileName_);
    if (!path || path->empty()) return std::nullopt;
    dlgSave1FileName_ = *path;
    if (!ConfirmOverwrite(*path)) return std::nullopt;
    return path;
}

bool TMainForm::ConfirmOverwrite(const std::string& path)
{
    return posix::StatPath(path).kind == posix::EntryKind::Missing ||
           dialogs_->AskYesNo(this, tr("上書きの確認"),
                              tr("%1 は既に存在します。\n上書きしますか?").arg(gui::DisplayString(path)));
}

void TMainForm::C1Click()
{
    if (!StartRowOutput()) return;
    if (const FileRow* row = SelectedFileRow()) PutOnClipboard(SelectionTable(RowAsShown(*row)));
}

void TMainForm::btn2Click()
{
    if (!StartRowOutput()) return;
    const FileRow* row = SelectedFileRow();
    if (!row) return;
    const std::string table = SelectionTable(RowAsShown(*row));
    if (const auto path = AskSaveName()) WriteOutputFile(*path, table);
}

void TMainForm::N3Click()
{
    if (!StartRowOutput()) return;
    const int target = OutGpItems->checkedId();
    if (target != kToClipboard && target != kToFile) return;
    const std::string table = CheckedRowsTable(RowsAsShown());
    if (target == kToClipboard)
        PutOnClipboard(table);
    else if (const auto path = AskSaveName())
        WriteOutputFile(*path, table);
}

void TMainForm::N7Click()
{
    if (const auto path = AskSaveName()) WriteOutputFile(*path, ListAsText(RowsAsShown()));
}

void TMainForm::HTMLS1Click()
{
    const auto path = AskSaveName();
    if (!path) return;
    // The columns in their places on screen, at their present widths.
    const std::vector<ListColumn> byIndex = ListColumns();
    std::vector<ListColumn> onScreen;
    const QHeaderView* header = NextGrid1->horizontalHeader();
    for (int place = 0; place < kColumnCount; ++place) {
        ListColumn column = byIndex.at(static_cast<size_t>(header->logicalIndex(place)));
        column.width = header->sectionSize(column.index);
        onScreen.push_back(std::move(column));
    }
    WriteOutputFile(*path, ListAsHtml(RowsAsShown(), onScreen));
}

}  // namespace kelvash::app
