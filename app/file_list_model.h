// The list grid's model: the rows of a FileTable, five columns by their
// fixed index. The table is the only copy of the rows; the model reads it
// and announces every change it makes.
#pragma once

#include <QAbstractTableModel>

#include "core/file_rows.h"

namespace kelvash::app {

class TFileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TFileListModel(FileTable& table, QObject* parent = nullptr);

    FileTable& Table() { return table_; }
    const FileTable& Table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Shows the table as it is now, after it was changed behind the model's
    // back (a fill).
    void Reload();
    // The same without a reset when the number of rows is the one shown
    // (a fill has ended): the user's place and selection stay.
    void Refresh();
    // Shows the comparison marks (icons, name cells) set in the table.
    void ShowMarks();
    // Removes all rows (StorList is left alone).
    void ClearRows();
    // Row r and StorList entry r; false when r is no row.
    bool DeleteRow(int r);
    void SetAllChecked(bool checked);
    void ToggleCheck(int r);
    // A click on a column's header: sorts the rows and StorList together.
    void SortByColumnClick(int column);

    // Shows the rows first to last as the table has them now (a fill has
    // just written them), in one signal.
    void RowsChanged(int first, int last);
    // Shows the rows the table has gained at its end since last shown.
    void RowsAppended();
    // While locked (a fill writes the rows) the rows are not sorted,
    // checked or deleted: each of those does nothing.
    void SetLocked(bool locked) { locked_ = locked; }
    bool Locked() const { return locked_; }
    // The digest column's caption names the algorithm; empty: "Hash".
    void SetHashCaption(const QString& caption);
    const QString& HashCaption() const { return hashCaption_; }
    // The digest column in lower-case digits; upper case (the table's) when off.
    void SetLowerCaseDigests(bool lower);

    // The digest cell of a file that could not be opened or read: why
    // (FileRow::failure), drawn where the digest would be; its display
    // text stays the empty digest.
    static constexpr int kFailureRole = Qt::UserRole + 1;

private:
    // What a row with a failure shows beyond its texts; invalid: as any row.
    QVariant FailureData(const QModelIndex& index, int role) const;

    FileTable& table_;
    int shown_ = 0;  // the rows the views know of
    bool locked_ = false;
    QString hashCaption_;
    bool lowerCaseDigests_ = false;
};

}  // namespace kelvash::app
