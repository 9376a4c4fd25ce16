/*
 * Keeps a read-only QLineEdit's text usable when the text is wider than the field. An event filter
 * on the field draws the frame itself and the text cut at the right with an ellipsis, but only
 * while the field is unfocused and the text does not fit. It also rebuilds the tooltip as the hint
 * plus the whole text when the text, size, font or style changes. Shortfall measures against the
 * same contents rectangle that Paint draws in, so Cut and the drawing agree. WidenToShowWhole uses
 * Shortfall to grow a window.
 */
#include "views/elided_field.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kelvash::views {

namespace {

// The blank QLineEdit keeps on each side of its text, inside the contents.
constexpr int kTextMargin = 2;

// Builds the frame option the field's panel is drawn with; both Paint and Shortfall take their
// rectangle from it, and a field without a frame gets a line width of 0.
QStyleOptionFrame FrameOption(const QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field.isReadOnly()) option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

// Where the text stands.
QRect TextRect(const QLineEdit& field, const QStyleOptionFrame& option)
{
    // The style's contents rectangle is narrowed by the field's own text margins and by
    // kTextMargin on each side, so the cut text starts where QLineEdit would put it.
    const QMargins margins = field.textMargins();
    return field.style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
        .adjusted(margins.left() + kTextMargin, margins.top(), -margins.right() - kTextMargin, -margins.bottom());
}

}  // namespace

TElidedField* TElidedField::Attach(QLineEdit* field) { return new TElidedField(field); }

// Parented to the field, so it is deleted with it; hint_ is the tooltip as it stood when attached.
TElidedField::TElidedField(QLineEdit* field) : QObject(field), field_(field), hint_(field->toolTip())
{
    field_->installEventFilter(this);
    // A new text can start or stop being cut, so the tooltip is rebuilt and the field repainted.
    connect(field_, &QLineEdit::textChanged, this, [this] {
        ShowTip();
        field_->update();
    });
    ShowTip();
}

int TElidedField::Shortfall() const
{
    const QRect room = TextRect(*field_, FrameOption(*field_));
    // For example, a text 180 px wide in a 150 px room lacks 30; a text 100 px wide gives 0, never
    // a negative.
    return std::max(0, field_->fontMetrics().horizontalAdvance(field_->text()) - room.width());
}

void WidenToShowWhole(QWidget& window, std::initializer_list<const TElidedField*> fields, double share)
{
    int lacking = 0;
    for (const TElidedField* field : fields) lacking = std::max(lacking, field->Shortfall());
    if (lacking == 0 || share <= 0) return;
    int widest = 2 * window.width();
    if (const QScreen* screen = window.screen()) widest = std::min(widest, screen->availableGeometry().width());
    // For example, lacking 30 px at share 0.6 asks for ceil(50) = 50 px more, so a 400 px window
    // wants 450, capped at 800 and at the screen's width.
    const int wanted = window.width() + static_cast<int>(std::ceil(lacking / share));
    if (std::min(wanted, widest) > window.width()) window.resize(std::min(wanted, widest), window.height());
}

void TElidedField::ShowTip()
{
    // Fitting text shows only the hint; cut text shows the whole text alone, or below the hint
    // when there is one.
    if (!Cut())
        field_->setToolTip(hint_);
    else if (hint_.isEmpty())
        field_->setToolTip(field_->text());
    else
        field_->setToolTip(hint_ + QLatin1Char('\n') + field_->text());
}

void TElidedField::Paint()
{
    const QStyleOptionFrame option = FrameOption(*field_);
    QPainter painter(field_);
    field_->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, field_);
    const QRect room = TextRect(*field_, option);
    painter.setPen(field_->palette().color(field_->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::Text));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     field_->fontMetrics().elidedText(field_->text(), Qt::ElideRight, room.width()));
}

bool TElidedField::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other object go to the base filter.
    if (watched != field_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        // With the focus the whole text can be scrolled through as usual.
        if (field_->hasFocus() || !Cut()) return false;
        // Returning true keeps QLineEdit from painting over the elided drawing.
        Paint();
        return true;
    case QEvent::Resize:
    case QEvent::FontChange:
    // These can change the room or the text's width and so whether it is cut; false lets the field
    // still handle them.
    case QEvent::StyleChange: ShowTip(); return false;
    default: return false;
    }
}

}  // namespace kelvash::views
