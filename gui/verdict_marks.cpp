/*
 * Gives each checksum verdict its colour, its name-cell tint, a drawn mark and a row's tooltip.
 * VerdictIcon wraps an icon engine that paints the mark afresh at each size asked: a filled circle
 * in the verdict's colour with a white stroke placed by fractions of the circle's side. The pixmap
 * route paints into a transparent pixmap through the same paint, so both routes look alike.
 */
#include "gui/verdict_marks.h"

#include <QCoreApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kelvash::gui {

namespace {

// Draws the mark at whatever size a view asks, sharp at any scale.
class TVerdictIconEngine : public QIconEngine {
public:
    explicit TVerdictIconEngine(EntryVerdict verdict) : verdict_(verdict) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // One pixel under the smaller side, centred: a 16 by 20 rect gives a circle 15 across,
        // starting 0.5 in from the left and 2.5 down.
        const qreal side = std::min(rect.width(), rect.height()) - 1.0;
        const QRectF box(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        QColor fill = VerdictColor(verdict_);
        // Only the fill fades; the white stroke stays opaque.
        if (mode == QIcon::Disabled) fill.setAlphaF(0.4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawEllipse(box);

        // A seventh of the side, at least 1.5: side 15 gives about 2.14, side 7 gives 1.5.
        QPen pen(Qt::white, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Maps fractions of the circle's box, 0 to 1 on each axis, to painter coordinates.
        const auto at = [&](qreal x, qreal y) { return QPointF(box.x() + x * side, box.y() + y * side); };
        switch (verdict_) {
        case EntryVerdict::Match: {
            QPainterPath tick(at(0.27, 0.52));
            tick.lineTo(at(0.44, 0.69));
            tick.lineTo(at(0.74, 0.33));
            painter->drawPath(tick);
            break;
        }
        case EntryVerdict::Mismatch:
            painter->drawLine(at(0.32, 0.32), at(0.68, 0.68));
            painter->drawLine(at(0.68, 0.32), at(0.32, 0.68));
            break;
        case EntryVerdict::Missing: {
            QPainterPath hook(at(0.36, 0.38));
            hook.cubicTo(at(0.36, 0.18), at(0.66, 0.18), at(0.64, 0.38));
            hook.cubicTo(at(0.62, 0.50), at(0.50, 0.50), at(0.50, 0.60));
            painter->drawPath(hook);
            // With the round cap, the point is drawn as a dot the pen's width across, under the
            // hook.
            painter->drawPoint(at(0.50, 0.77));
            break;
        }
        case EntryVerdict::Unreadable: painter->drawLine(at(0.28, 0.5), at(0.72, 0.5)); break;
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // Qt copies an icon by cloning its engine; the verdict is all the copy needs.
    QIconEngine* clone() const override { return new TVerdictIconEngine(verdict_); }

private:
    EntryVerdict verdict_;
};

}  // namespace

QColor VerdictColor(EntryVerdict verdict)
{
    switch (verdict) {
    case EntryVerdict::Match: return QColor(0x2e, 0x9d, 0x4a);
    case EntryVerdict::Mismatch: return QColor(0xd6, 0x2d, 0x2d);
    case EntryVerdict::Missing: return QColor(0xe0, 0x8a, 0x00);
    case EntryVerdict::Unreadable: break;
    }
    // Unreadable, and any value no case names, gets violet.
    return QColor(0x8e, 0x5b, 0xc8);
}

QColor VerdictTint(EntryVerdict verdict)
{
    QColor tint = VerdictColor(verdict);
    // 70 of 255, about 27 percent cover.
    tint.setAlpha(70);
    return tint;
}

QIcon VerdictIcon(EntryVerdict verdict) { return QIcon(new TVerdictIconEngine(verdict)); }

QString VerdictToolTip(const FileRow& row)
{
    // A row never verified gets no tooltip.
    if (!row.verdict) return {};
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    // Digests are shown in lower case whatever case they came in; the computed line is added only
    // when a digest was computed.
    QString tip = text(VerdictWord(*row.verdict)) + QLatin1Char('\n') +
                  QCoreApplication::translate("kelvash::gui", "期待値 (%1): %2")
                      .arg(text(row.expectedAlgorithm), text(row.expected).toLower());
    if (!row.hash.empty())
        tip += QLatin1Char('\n') +
               QCoreApplication::translate("kelvash::gui", "計算値: %1").arg(text(row.hash).toLower());
    return tip;
}

}  // namespace kelvash::gui
