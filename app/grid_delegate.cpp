/*
 * Paints the list's cells and decides when a cell's tooltip shows. paint lets the style draw only
 * a cell's background, selection and focus, then draws the content itself: text cells with an
 * optional mark before the text, the check column as a centred indicator, the picture column as a
 * centred 16-pixel icon. helpEvent measures text with the same CellFont and TextRect that paint
 * draws with, so the full text shows as a tooltip exactly when paint has to elide it. An empty
 * cell whose index carries a failure reason shows that reason instead.
 */
#include "app/grid_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "app/file_list_model.h"
#include "core/file_rows.h"
#include "gui/readable_colors.h"
#include "platform/qt/fonts.h"

namespace kelvash::app {

namespace {

// Both painting and the fit test use this width, so they agree on whether a text fits.
QRect TextRect(const QRect& cell) { return cell.adjusted(kCellTextMargin, 0, -kCellTextMargin, 0); }

// The font a cell's text is drawn in: digests in a fixed-pitch font, made
// smaller (down to 10 pixels) when that lets the whole digest fit.
QFont CellFont(const QStyleOptionViewItem& option, int column, const QString& text)
{
    // Only the digest column changes size; every other column keeps the view's font.
    if (column != clHash) return option.font;
    // Built once on the first call and tried largest first. Example: a 200-pixel cell leaves 196
    // pixels; if a digest is 210 pixels wide at 12 and 193 at 11, size 11 is used. If none fits,
    // 12 is returned and paint elides it.
    static const QFont kSizes[] = {qt::DigestFont(12), qt::DigestFont(11), qt::DigestFont(10)};
    const int width = TextRect(option.rect).width();
    for (const QFont& font : kSizes)
        if (QFontMetrics(font).horizontalAdvance(text) <= width) return font;
    return kSizes[0];
}

}  // namespace

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The cell's background and selection without its content. A digest
    // cell without a digest for a reason shows the reason instead.
    const QString failure = index.data(TFileListModel::kFailureRole).toString();
    const QString text = opt.text.isEmpty() && !failure.isEmpty() ? failure : opt.text;
    // With no text, icon or check indicator left, drawControl paints only the background,
    // selection and focus, and the content drawn below is not drawn twice.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    if (index.column() != ColChk1 && index.column() != ColImage1) {
        QRect r = TextRect(option.rect);
        // A verdict's mark before the name.
        const QIcon mark = index.data(Qt::DecorationRole).value<QIcon>();
        if (!mark.isNull()) {
            mark.paint(painter, QStyle::alignedRect(option.direction, Qt::AlignLeft | Qt::AlignVCenter, QSize(14, 14), r));
            // The 14-pixel mark plus a 3-pixel gap moves the text 17 pixels to the right.
            r.setLeft(r.left() + 17);
        }
        // A failure reason keeps the ordinary font; the smaller digest sizes are meant only for
        // digests.
        const QFont font = failure.isEmpty() ? CellFont(opt, index.column(), text) : opt.font;
        painter->save();
        painter->setFont(font);
        const bool selected = option.state & QStyle::State_Selected;
        // Disabled takes precedence; otherwise an active window uses Normal and an inactive one
        // Inactive, as the style itself chooses.
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        QColor pen = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        // A cell filled with a colour of meaning (a match's pale yellow, a
        // verdict's tint) keeps its text readable on a dark palette too.
        const QVariant fill = index.data(Qt::BackgroundRole);
        // Selected cells keep HighlightedText, because the selection colour covers the fill.
        // Otherwise the pen is picked against the fill laid over the palette's Base colour.
        if (!selected && fill.canConvert<QColor>())
            pen = gui::TextOn(gui::Over(fill.value<QColor>(), option.palette.color(group, QPalette::Base)), pen);
        painter->setPen(pen);
        // Text too long for r, which is narrower after a mark, is cut at the right with an
        // ellipsis.
        painter->drawText(r, opt.displayAlignment, QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width()));
        painter->restore();
    } else if (index.column() == ColChk1) {
        QStyleOptionViewItem check = option;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget);
        check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
        // Focus is removed so the indicator draws no focus frame of its own. Any state other than
        // Checked, partial included, is drawn as off.
        check.state = option.state & ~QStyle::State_HasFocus;
        check.state |= index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On
                                                                                             : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    } else {
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        const QRect r = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(16, 16), option.rect);
        icon.paint(painter, r);
    }
}

bool TGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    // Events other than tooltips, or ones with no view, go to the base class unchanged.
    if (!event || !view || event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // A tooltip of its own (a verified row's) always shows.
    const QString tip = index.data(Qt::ToolTipRole).toString();
    // A tip that merely repeats the cell's text does not count as its own, so it falls through to
    // the fit test.
    if (!tip.isEmpty() && tip != text) {
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
        return true;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool fits =
        QFontMetrics(CellFont(opt, index.column(), text)).horizontalAdvance(text) <= TextRect(option.rect).width();
    // Returning true after hiding consumes the event, so the base class cannot show the model's
    // tooltip for a text that fits.
    if (text.isEmpty() || fits) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

}  // namespace kelvash::app
