/*
 * Presents a FileTable, held by reference, as a five-column Qt model. shown_ is the row count the
 * views have been told about. It can lag behind the table while a fill appends rows, and Reload,
 * Refresh and RowsAppended bring it back in step with the right signal for each case. data answers
 * by role and column. A row with a failure first goes through FailureData, which can override its
 * tooltip, icon and tint. locked_ makes the check, delete and sort operations do nothing.
 */
#include "app/file_list_model.h"

#include <algorithm>

#include <QColor>

#include "core/digest_case.h"
#include "core/list_exports.h"
#include "gui/display_string.h"
#include "gui/image_lists.h"
#include "gui/verdict_marks.h"

namespace kelvash::app {

// shown_ starts at the table's current row count, so no insert is announced for rows that are
// already there.
TFileListModel::TFileListModel(FileTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), shown_(table.RowCount())
{
}

// The model is flat: any valid parent has no rows.
int TFileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int TFileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TFileListModel::data(const QModelIndex& index, int role) const
{
    // Checked against the table itself, not shown_.
    if (!index.isValid() || index.row() >= table_.RowCount()) return {};
    const FileRow& row = table_.Row(index.row());
    // A verdict's tooltip takes precedence over the failure tooltip.
    if (role == Qt::ToolTipRole && row.verdict) return gui::VerdictToolTip(row);
    if (!row.failure.empty()) {
        // An invalid result falls through to the ordinary roles, so a failed row still shows its
        // name and size.
        if (QVariant failed = FailureData(index, role); failed.isValid()) return failed;
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case clName: return gui::ListedNameString(row.name);
        case clHash: {
            // The table holds the digest in upper case; the case is converted on each call.
            const std::string shown = DigestInCase(row.hash, lowerCaseDigests_);
            return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
        }
        case clSize: return QString::fromLatin1(row.size.data(), static_cast<qsizetype>(row.size.size()));
        default: return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == ColChk1) return row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (index.column() == ColImage1) return gui::ImgList2().Icon(row.icon);
        // A checksum file's verdict: its mark beside the name.
        if (index.column() == clName && row.verdict) return gui::VerdictIcon(*row.verdict);
        return {};
    case Qt::BackgroundRole:
        // A row a comparison found equal: its name cell is pale yellow.
        if (index.column() == clName && row.matched) return QColor(255, 255, 113);
        if (index.column() == clName && row.verdict) return gui::VerdictTint(*row.verdict);
        return {};
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case ColChk1:
        // The alignment flags are returned as an int.
        case ColImage1: return int(Qt::AlignCenter);
        case clSize: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default: return {};
    }
}

QVariant TFileListModel::FailureData(const QModelIndex& index, int role) const
{
    // A file that could not be opened or read: the reason in its digest
    // cell, under the mark and tint of an unreadable file, and with its
    // path in every cell's tooltip.
    const FileRow& row = table_.Row(index.row());
    const QString reason = QString::fromStdString(row.failure);
    switch (role) {
    case kFailureRole: return index.column() == clHash ? QVariant(reason) : QVariant();
    case Qt::ToolTipRole: {
        const size_t r = static_cast<size_t>(index.row());
        // When StorList is shorter than the rows, the tooltip shows the reason alone.
        if (r >= table_.StorList.size()) return reason;
        return gui::DisplayString(table_.StorList[r]) + QLatin1Char('\n') + reason;
    }
    case Qt::DecorationRole:
        if (index.column() == clHash) return gui::VerdictIcon(EntryVerdict::Unreadable);
        return {};
    case Qt::BackgroundRole:
        if (index.column() == clHash) return gui::VerdictTint(EntryVerdict::Unreadable);
        return {};
    default: return {};
    }
}

bool TFileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check cell, with CheckStateRole, can be set, and only while the model is unlocked.
    if (locked_ || !index.isValid() || index.row() >= table_.RowCount() || index.column() != ColChk1 ||
        role != Qt::CheckStateRole)
        return false;
    table_.Row(index.row()).checked = value.value<Qt::CheckState>() == Qt::Checked;
    // Announces just this cell and just its check role.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // No edit or user-check flag is given to any cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= kColumnCount) return {};
    switch (role) {
    case Qt::DisplayRole:
        // The custom caption replaces only the displayed text; the tooltip keeps the fixed
        // caption.
        if (section == clHash && !hashCaption_.isEmpty()) return hashCaption_;
        // The image column shows an icon and no text.
        return section == ColImage1 ? QString() : QString::fromUtf8(ColumnCaption(section));
    case Qt::ToolTipRole: return QString::fromUtf8(ColumnCaption(section));
    case Qt::DecorationRole:
        if (section == ColImage1) return gui::ImgList1().Icon(gui::img1::PictureColumn);
        return {};
    case Qt::TextAlignmentRole:
        return int((section == clName || section == clHash ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    default: return {};
    }
}

void TFileListModel::Reload()
{
    beginResetModel();
    // The new count is set between begin and end, so views reread everything under the new count.
    shown_ = table_.RowCount();
    endResetModel();
}

void TFileListModel::Refresh()
{
    // A changed count needs a reset. An equal count repaints every cell and keeps the selection.
    if (shown_ != table_.RowCount()) {
        Reload();
        return;
    }
    if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, kColumnCount - 1));
}

void TFileListModel::ShowMarks()
{
    // Repaints the cells from the image column through the name column, where the marks appear.
    if (shown_ > 0) emit dataChanged(index(0, ColImage1), index(shown_ - 1, clName));
}

void TFileListModel::RowsChanged(int first, int last)
{
    first = std::max(first, 0);
    // Clamped to shown_. Rows the views do not know of yet are left to RowsAppended.
    last = std::min(last, shown_ - 1);
    if (first <= last) emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
}

void TFileListModel::RowsAppended()
{
    // Nothing to do unless the table has grown.
    if (table_.RowCount() <= shown_) return;
    // For example, with shown_ at 10 and 14 rows in the table, this announces rows 10 to 13.
    beginInsertRows({}, shown_, table_.RowCount() - 1);
    shown_ = table_.RowCount();
    endInsertRows();
}

void TFileListModel::ClearRows()
{
    // The table is emptied before the reset, so the views reread zero rows.
    table_.ClearRows();
    Reload();
}

void TFileListModel::SetHashCaption(const QString& caption)
{
    if (caption == hashCaption_) return;
    hashCaption_ = caption;
    emit headerDataChanged(Qt::Horizontal, clHash, clHash);
}

void TFileListModel::SetLowerCaseDigests(bool lower)
{
    if (lower == lowerCaseDigests_) return;
    lowerCaseDigests_ = lower;
    // Only the digest column's display and tooltip texts depend on the case.
    if (shown_ > 0) emit dataChanged(index(0, clHash), index(shown_ - 1, clHash), {Qt::DisplayRole, Qt::ToolTipRole});
}

bool TFileListModel::DeleteRow(int r)
{
    if (locked_ || r < 0 || r >= table_.RowCount()) return false;
    // The removal is begun before the table deletes the row, so views still see row r at this
    // point. The table's own result is returned.
    beginRemoveRows({}, r, r);
    const bool deleted = table_.DeleteRow(r);
    shown_ = table_.RowCount();
    endRemoveRows();
    return deleted;
}

void TFileListModel::SetAllChecked(bool checked)
{
    if (locked_) return;
    table_.SetAllChecked(checked);
    // Only the check column is announced.
    if (shown_ > 0) emit dataChanged(index(0, ColChk1), index(shown_ - 1, ColChk1), {Qt::CheckStateRole});
}

void TFileListModel::ToggleCheck(int r)
{
    // No lock check here: setData refuses while the model is locked.
    if (r < 0 || r >= table_.RowCount()) return;
    setData(index(r, ColChk1), table_.Row(r).checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void TFileListModel::SortByColumnClick(int column)
{
    if (locked_) return;
    // The selected row stays a number, not a file: a reset, not a layout change.
    beginResetModel();
    // The table sorts both the rows and StorList while the views are in reset.
    table_.SortByColumnClick(column);
    shown_ = table_.RowCount();
    endResetModel();
}

}  // namespace kelvash::app
