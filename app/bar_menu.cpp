#include "app/bar_menu.h"

#include <QLinearGradient>
#include <QPainter>

namespace kelvash::app {

namespace {

const QString kCaption = QStringLiteral("Kelvash");

QFont CaptionFont(QFont font)
{
    font.setBold(true);
    font.setPixelSize(13);
    return font;
}

}  // namespace

TBarMenu::TBarMenu(const QString& title, QWidget* parent) : QMenu(title, parent)
{
    setContentsMargins(kBarWidth, 0, 0, 0);
    // Tall enough for the caption, also with one or two items.
    setMinimumHeight(QFontMetrics(CaptionFont(font())).horizontalAdvance(kCaption) + 16);
}

void TBarMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    QPainter p(this);
    const QRect bar(0, 0, kBarWidth, height());
    QLinearGradient fill(bar.bottomLeft(), bar.topLeft());
    fill.setColorAt(0.0, QColor(0x0F, 0x5E, 0x73));
    fill.setColorAt(1.0, QColor(0x3F, 0x9F, 0xA8));
    p.fillRect(bar, fill);

    p.setFont(CaptionFont(font()));
    p.setPen(Qt::white);
    p.translate(bar.left(), bar.bottom());
    p.rotate(-90);
    // In the rotated frame x runs up the bar and y across it.
    p.drawText(QRect(6, 0, bar.height() - 6, bar.width()), Qt::AlignLeft | Qt::AlignVCenter,
               kCaption);
}

}  // namespace kelvash::app
