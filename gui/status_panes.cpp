#include "gui/status_panes.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QStyle>
#include <algorithm>
#include <QPainter>

#include "gui/image_lists.h"
#include "gui/readable_colors.h"

namespace kelvash::gui {

namespace {

constexpr int kPaneHeight = 19;

void MakePane(QFrame* pane)
{
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setLineWidth(1);
    pane->setFixedHeight(kPaneHeight);
}

}  // namespace

TStatusText::TStatusText(QWidget* parent) : QFrame(parent)
{
    MakePane(this);
    // The pane takes the status bar's free width (the bar gives it the
    // stretch); this much it keeps in the narrowest window.
    setMinimumWidth(kMinimumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, [this] {
        red_ = !red_;
        update();
    });
}

void TStatusText::SetPath(const QString& path)
{
    SetText(path);
    isPath_ = true;
}

void TStatusText::SetText(const QString& text)
{
    text_ = text;
    isPath_ = false;
    runText_.reset();
    ownSet_.start();
    setToolTip(text);
    update();
}

void TStatusText::BeginRun()
{
    ownSet_.invalidate();
    EndRunText();
}

void TStatusText::ShowRunText(const QString& text)
{
    runText_ = text;
    runShorter_.clear();
    update();
}

void TStatusText::ShowProgress(const QStringList& forms)
{
    if (forms.isEmpty() || (ownSet_.isValid() && ownSet_.elapsed() < kHoldOwnMs)) return;
    ShowRunText(forms.front());
    runShorter_ = forms.mid(1);
}

void TStatusText::EndRunText()
{
    if (!runText_) return;
    runText_.reset();
    update();
}

void TStatusText::SetTextColor(const QColor& color)
{
    color_ = color;
    update();
}

QColor TStatusText::TextColor() const
{
    return color_.isValid() ? color_ : palette().color(QPalette::WindowText);
}

QColor TStatusText::ShownColor() const
{
    // A warning's colour as designed where it reads on the pane, else a
    // shade of it that does (a dark palette).
    const QColor meant = red_ ? QColor(Qt::red) : TextColor();
    return ReadableOn(meant, palette().color(QPalette::Window));
}

void TStatusText::SetBlinking(bool on)
{
    // A blink starts on red, so the pane changes at once.
    red_ = on;
    if (on)
        timer_.start();
    else
        timer_.stop();
    update();
}

void TStatusText::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (Text().isEmpty()) return;
    QPainter p(this);
    p.setPen(ShownColor());
    p.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}

QRect TStatusText::TextRect() const { return contentsRect().adjusted(3, 0, -3, 0); }

QString TStatusText::ShownText() const
{
    const int width = TextRect().width();
    const QFontMetrics metrics = fontMetrics();
    if (runText_) {
        if (metrics.horizontalAdvance(*runText_) <= width) return *runText_;
        for (const QString& form : runShorter_)
            if (metrics.horizontalAdvance(form) <= width) return form;
        return metrics.elidedText(runShorter_.isEmpty() ? *runText_ : runShorter_.back(), Qt::ElideRight, width);
    }
    if (!isPath_) return metrics.elidedText(text_, Qt::ElideRight, width);
    if (metrics.horizontalAdvance(text_) <= width) return text_;
    // The folders give way first, in their middle; a name that does not fit
    // even alone loses its own middle.
    const qsizetype slash = text_.lastIndexOf(u'/');
    const QString name = text_.mid(slash + 1);
    const int folderWidth = width - metrics.horizontalAdvance(name);
    if (slash > 0 && folderWidth >= metrics.horizontalAdvance(QStringLiteral("/\u2026/")))
        return metrics.elidedText(text_.left(slash + 1), Qt::ElideMiddle, folderWidth) + name;
    return metrics.elidedText(text_, Qt::ElideMiddle, width);
}

TProgressPane::TProgressPane(QWidget* parent) : QFrame(parent)
{
    MakePane(this);
    setMinimumWidth(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TProgressPane::SetPercent(int percent)
{
    percent = qBound(0, percent, 100);
    if (percent == percent_) return;
    percent_ = percent;
    if (isVisible())
        repaint();
    else
        update();
}

void TProgressPane::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect inner = contentsRect().adjusted(2, 2, -2, -2);
    if (inner.width() <= 0 || inner.height() <= 0) return;

    // Five segments with a pixel between them; the gradient runs across the
    // whole bar, and the filled part ends at the percentage.
    constexpr int kSegments = 5;
    const int filled = inner.width() * percent_ / 100;
    QLinearGradient gradient(inner.topLeft(), inner.topRight());
    gradient.setColorAt(0.0, QColor(0x00, 0xFF, 0x00));
    gradient.setColorAt(1.0, QColor(0x00, 0x80, 0x80));
    for (int s = 0; s < kSegments; ++s) {
        const int x0 = inner.left() + inner.width() * s / kSegments;
        const int x1 = inner.left() + inner.width() * (s + 1) / kSegments - (s + 1 < kSegments ? 1 : 0);
        const int end = std::min(x1, inner.left() + filled);
        if (end > x0) p.fillRect(QRect(QPoint(x0, inner.top()), QPoint(end - 1, inner.bottom())), gradient);
    }
    // The percentage over the bar in a colour that reads on the bar's
    // middle, beside it in the palette's.
    const QString text = QStringLiteral("%1%").arg(percent_);
    const QRect bar(inner.topLeft(), QSize(filled, inner.height()));
    const QColor middle = QColor::fromRgbF(0.0f, 0.75f, 0.25f);  // the gradient halfway
    p.save();
    p.setClipRect(bar);
    p.setPen(TextOn(middle, palette().color(QPalette::WindowText)));
    p.drawText(contentsRect(), Qt::AlignCenter, text);
    p.setClipRegion(QRegion(contentsRect()).subtracted(bar));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter, text);
    p.restore();
}

TGlyphPane::TGlyphPane(QWidget* parent) : QFrame(parent)
{
    MakePane(this);
    setFixedWidth(41);
}

void TGlyphPane::SetPicture(int index)
{
    picture_ = index;
    update();
}

void TGlyphPane::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (picture_ < 0) return;
    QPainter p(this);
    const QRect r = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, QSize(16, 16), contentsRect());
    ImgList2().Icon(picture_).paint(&p, r);
}

}  // namespace kelvash::gui
