// The list grid NextGrid1: a table view over TFileListModel with a check
// column toggled by a click in its cell, a row indicator at the left,
// sorting by a click on a column header, and the drop target Drop1 for local
// files and folders.
#pragma once

#include <QTableView>
#include <string>
#include <vector>

namespace kelvash::app {

class TColumnWidths;
class TFileListModel;

class TNextGrid : public QTableView {
    Q_OBJECT
public:
    explicit TNextGrid(TFileListModel* model, QWidget* parent = nullptr);

    TFileListModel* FileModel() const { return model_; }
    // The columns' widths: fitted, filling, or as the user set them.
    TColumnWidths& Widths() const { return *widths_; }

    // The grid's selected row: 0 at first, changed only by the user (mouse
    // or keys), kept through rebuilds, so it can point past the last row.
    int SelectedRow() const { return selectedRow_; }
    void SetSelectedRow(int row);
    // The rows the user has selected, in list order; the selected row alone
    // when at most one is (it may be no row of the list).
    std::vector<int> SelectedRows() const;

signals:
    // A mouse click on a cell (after a check cell has toggled).
    void CellClicked(int column, int row);
    void DoubleClicked();
    // Space on the list: the selected row's check flips.
    void CheckKeyPressed();
    // Enter on a row: its details.
    void OpenKeyPressed();
    // Local files and folders dropped on the grid, as the file system's bytes.
    void FilesDropped(const std::vector<std::string>& paths);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void HeaderClicked(int column);
    // A read-only field over a digest cell with its text selected, gone
    // when it loses the focus or the rows change.
    void ShowDigestText(const QModelIndex& index);
    void ShowSelectedRow();
    void TakeCurrentAsSelected();

    TFileListModel* model_;
    TColumnWidths* widths_ = nullptr;
    int selectedRow_ = 0;
    QPersistentModelIndex pressed_;
};

}  // namespace kelvash::app
