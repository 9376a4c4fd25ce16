/*
 * Presents the file list as a table whose highlighted row is tracked in selectedRow_, separate
 * from Qt's current index, and drawn as a triangle in a narrow vertical header. Mouse presses and
 * keys the base view handles copy the current index into that row through TakeCurrentAsSelected.
 * SetSelectedRow, model resets and row removals push it back into the view through
 * ShowSelectedRow. Header clicks sort through the model instead of selecting columns, and Space,
 * Enter and menu keys become signals. Local paths dropped while the model is unlocked are emitted
 * through a queued call.
 */
#include "app/next_grid.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

#include "app/column_widths.h"
#include "app/file_list_model.h"
#include "app/grid_delegate.h"
#include "core/file_rows.h"
#include "core/list_exports.h"
#include "platform/qt/fonts.h"
#include "platform/qt/dropped_paths.h"

namespace kelvash::app {

namespace {

// Every row has this fixed height, set on the indicator header, which the user cannot resize.
constexpr int kRowHeight = 18;
constexpr int kIndicatorWidth = 12;

// The row-indicator column: a triangle on the grid's selected row.
class TRowIndicator : public QHeaderView {
public:
    explicit TRowIndicator(TNextGrid* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid) {}

protected:
    // The base paint is wrapped in save/restore so its clip does not hide the triangle. Only the
    // section equal to the selected row gets one: offsets (-2.5,-4), (2.5,0) and (-2.5,4) from the
    // center draw a right-pointing triangle 5 px wide and 8 px tall.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // The base leaves the painter clipped to nothing.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        if (logicalIndex != grid_->SelectedRow()) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        const QPointF c = QRectF(rect).center();
        painter->drawPolygon(QPolygonF({c + QPointF(-2.5, -4), c + QPointF(2.5, 0), c + QPointF(-2.5, 4)}));
        painter->restore();
    }

private:
    TNextGrid* grid_;
};

}  // namespace

TNextGrid::TNextGrid(TFileListModel* model, QWidget* parent) : QTableView(parent), model_(model)
{
    setModel(model);
    setItemDelegate(new TGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab moves between the window's controls, not from cell to cell.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);

    // The indicator header is not clickable, so a click on it neither selects nor moves a row.
    auto* rows = new TRowIndicator(this);
    setVerticalHeader(rows);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setFixedWidth(kIndicatorWidth);
    rows->setSectionsClickable(false);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setSectionsClickable(true);
    columns->setHighlightSections(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(16);
    columns->setSortIndicatorShown(false);
    // Start widths come from ListColumns before TColumnWidths is built over the grid.
    for (const ListColumn& column : ListColumns()) setColumnWidth(column.index, column.width);
    widths_ = new TColumnWidths(this);
    // A header click sorts; it does not select a column.
    disconnect(columns, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(columns, &QHeaderView::sectionEntered, this, nullptr);
    connect(columns, &QHeaderView::sectionClicked, this, &TNextGrid::HeaderClicked);

    // A rebuild keeps selectedRow_ and reapplies it, so the view follows the kept row number.
    connect(model, &QAbstractItemModel::modelReset, this, &TNextGrid::ShowSelectedRow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TNextGrid::ShowSelectedRow);
}

void TNextGrid::SetSelectedRow(int row)
{
    selectedRow_ = row;
    ShowSelectedRow();
}

void TNextGrid::ShowSelectedRow()
{
    // The current column is kept if there is one, else clName is used. Example: selectedRow_ 5
    // with 3 rows clears the selection, but selectedRow_ stays 5 and no section draws a triangle.
    if (selectedRow_ >= 0 && selectedRow_ < model_->rowCount())
        setCurrentIndex(model_->index(selectedRow_, currentIndex().isValid() ? currentIndex().column() : clName));
    else
        selectionModel()->clear();
    // The triangle is painted only by the header, so it must repaint whenever the row may have
    // moved.
    verticalHeader()->viewport()->update();
}

void TNextGrid::TakeCurrentAsSelected()
{
    const QModelIndex current = currentIndex();
    // An invalid current index leaves selectedRow_ as it is; the header repaints only on a real
    // change.
    if (current.isValid() && current.row() != selectedRow_) {
        selectedRow_ = current.row();
        verticalHeader()->viewport()->update();
    }
}

void TNextGrid::HeaderClicked(int column)
{
    // Clicks are ignored while the model is locked. The direction shown is read back from the
    // table after the click has sorted it.
    if (model_->Locked()) return;
    model_->SortByColumnClick(column);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(
        column, model_->Table().Ascending(column) ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TNextGrid::mousePressEvent(QMouseEvent* event)
{
    // The base runs first so the current index has moved before it is taken as the selected row.
    // pressed_ is persistent and follows the row if the model reorders before release.
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    pressed_ = index;
    if (!index.isValid()) return;
    TakeCurrentAsSelected();
    if (event->button() == Qt::LeftButton && index.column() == ColChk1) model_->ToggleCheck(index.row());
}

void TNextGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click counts only when press and release hit the same cell with the left button. The check
    // toggle has already happened on press.
    if (event->button() == Qt::LeftButton && index.isValid() && index == pressed_)
        emit CellClicked(index.column(), index.row());
    pressed_ = QPersistentModelIndex();
}

void TNextGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) return;
    // A digest is there to be copied: its text is selected, the check stays.
    if (index.column() == clHash && !index.data().toString().isEmpty()) {
        ShowDigestText(index);
        return;
    }
    // Every other cell, and a digest cell with no text, reports a plain double click.
    emit DoubleClicked();
}

void TNextGrid::ShowDigestText(const QModelIndex& index)
{
    // The field is a child of the viewport at the cell's rectangle. It is deleted on editing
    // finished, on reset, on removed rows or on any scroll, since its place would no longer match
    // the cell. With the field as context, those connections end with it.
    auto* field = new QLineEdit(viewport());
    field->setObjectName(QStringLiteral("DigestText"));
    field->setReadOnly(true);
    field->setFrame(false);
    field->setFont(qt::DigestFont(12));
    field->setText(index.data().toString());
    field->setGeometry(visualRect(index));
    field->selectAll();
    field->show();
    field->setFocus();
    const auto close = [field] { field->deleteLater(); };
    connect(field, &QLineEdit::editingFinished, field, close);
    connect(model_, &QAbstractItemModel::modelReset, field, close);
    connect(model_, &QAbstractItemModel::rowsRemoved, field, close);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, field, close);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, field, close);
}

std::vector<int> TNextGrid::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    // With one selected row or none, the result is {selectedRow_}, which can lie past the last
    // row.
    if (rows.size() <= 1) return {selectedRow_};
    return rows;
}

bool TNextGrid::event(QEvent* event)
{
    // Ctrl+Tab leaves the list too, as Tab does (the item view would eat it).
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+Tab moves forward; Ctrl+Backtab or Ctrl+Shift+Tab moves back. Returning true
            // keeps the view from handling it.
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTableView::event(event);
}

void TNextGrid::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is stripped so the keypad's Enter counts as unmodified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Space:
        if (modifiers == Qt::NoModifier) {
            emit CheckKeyPressed();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier) {
            emit OpenKeyPressed();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        // The Menu key opens the pop-up with any modifiers; F10 only with Shift alone. columnAt(0)
        // is the column at the left edge, or -1 when there is none, which is replaced by 0.
        if (event->key() == Qt::Key_Menu || modifiers == Qt::ShiftModifier) {
            // The pop-up opens at the selected row, or at the top when it is no row.
            const QModelIndex at = model_->index(selectedRow_, columnAt(0) < 0 ? 0 : columnAt(0));
            const QRect cell = at.isValid() ? visualRect(at) : QRect();
            const QPoint pos = cell.isValid() ? QPoint(cell.left() + 8, cell.center().y()) : QPoint(8, 8);
            emit customContextMenuRequested(pos);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Arrow and paging keys move the current index in the base, and the selected row follows it.
    QTableView::keyPressEvent(event);
    TakeCurrentAsSelected();
}

void TNextGrid::dragEnterEvent(QDragEnterEvent* event)
{
    // While a fill writes the rows nothing is dropped: a drop taken now
    // would be listed only after it ends.
    if (!model_->Locked() && event->mimeData() && !qt::LocalPathsOf(*event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TNextGrid::dragMoveEvent(QDragMoveEvent* event)
{
    // Only URLs are checked here; the local-path check was done on enter.
    if (!model_->Locked() && event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TNextGrid::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = event->mimeData() ? qt::LocalPathsOf(*event->mimeData())
                                                             : std::vector<std::string>{};
    // Locked is checked again because a fill may have started while the drag was in progress.
    if (paths.empty() || model_->Locked()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The list is built after the drop has finished, so the program the
    // files came from is not held while their digests are computed.
    QMetaObject::invokeMethod(this, [this, paths] { emit FilesDropped(paths); }, Qt::QueuedConnection);
}

}  // namespace kelvash::app

