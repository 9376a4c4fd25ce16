// Draws the list's cells: the check box and the file-type picture centred
// in their cells, text cells as usual; a text cell shows its whole text as
// a tooltip only when it does not fit.
#pragma once

#include <QStyledItemDelegate>

namespace kelvash::app {

// Text stands this far from a cell's left and right edges, so that the
// digest columns' fixed widths hold their texts.
inline constexpr int kCellTextMargin = 2;

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The grid toggles check cells itself (a click anywhere in the cell).
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        return false;
    }
};

}  // namespace kelvash::app
