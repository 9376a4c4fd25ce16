/*
 * Lays out two panes with a fixed 7-pixel TSplitterBar between them. The only way to change the
 * split is a left-button release inside the bar's hot spot, which toggles the left pane's
 * visibility. Collapsed state is not stored in a member: it is read from the left pane's hidden
 * flag, so anything else that hides that pane also counts as collapsed. The bar asks the splitter
 * for that state on each paint to point its arrow.
 */
#include "app/locked_splitter.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace kelvash::app {

namespace {

constexpr int kBarWidth = 7;
constexpr int kHotSpotHeight = 64;

class TSplitterBar : public QWidget {
public:
    explicit TSplitterBar(TLockedSplitter* splitter) : QWidget(splitter), splitter_(splitter)
    {
        setFixedWidth(kBarWidth);
        setMouseTracking(true);
    }

    QRect HotSpot() const
    {
        // The hot spot is at most 64 pixels tall and centred vertically; on a shorter bar it takes
        // the whole height. Example: a bar 300 pixels high gives y from 118 to 181.
        const int h = std::min(kHotSpotHeight, height());
        return QRect(0, (height() - h) / 2, width(), h);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Window));
        // Shrunk by one pixel so that drawRect's outline stays inside the hot spot.
        const QRect hot = HotSpot().adjusted(0, 0, -1, -1);
        p.fillRect(hot, hovered_ ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(hot);
        // Dots above and below, an arrow pointing where a click moves the bar.
        p.setPen(pal.color(QPalette::Dark));
        const int cx = hot.center().x();
        for (int y = hot.top() + 4; y < hot.top() + 16; y += 3) p.drawPoint(cx, y);
        for (int y = hot.bottom() - 4; y > hot.bottom() - 16; y -= 3) p.drawPoint(cx, y);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.color(QPalette::ButtonText));
        const QPointF c = QRectF(hot).center() + QPointF(0.5, 0.5);
        // The arrow points right (+1) when the pane is collapsed and left when it is open.
        const qreal dir = splitter_->Collapsed() ? 1.0 : -1.0;
        p.drawPolygon(QPolygonF({c + QPointF(-1.5 * dir, -3), c + QPointF(1.5 * dir, 0), c + QPointF(-1.5 * dir, 3)}));
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const bool over = HotSpot().contains(e->position().toPoint());
        // Repaints and changes the cursor only when the hover state actually flips.
        if (over != hovered_) {
            hovered_ = over;
            setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
            update();
        }
    }

    void leaveEvent(QEvent*) override
    {
        hovered_ = false;
        update();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The toggle happens on release, not press, and only when the release lands inside the hot
        // spot.
        if (e->button() == Qt::LeftButton && HotSpot().contains(e->position().toPoint()))
            splitter_->SetCollapsed(!splitter_->Collapsed());
    }

private:
    TLockedSplitter* splitter_;
    bool hovered_ = false;
};

}  // namespace

TLockedSplitter::TLockedSplitter(QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent), left_(left), bar_(new TSplitterBar(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left);
    layout->addWidget(bar_);
    // The right pane takes all extra width; the left keeps its own width.
    layout->addWidget(right, 1);
}

bool TLockedSplitter::Collapsed() const { return left_->isHidden(); }

void TLockedSplitter::SetCollapsed(bool collapsed)
{
    left_->setVisible(!collapsed);
    // Repaints the bar so its arrow turns to match the new state.
    bar_->update();
}

// The cast holds because the constructor always makes bar_ a TSplitterBar.
QRect TLockedSplitter::HotSpot() const { return static_cast<TSplitterBar*>(bar_)->HotSpot(); }

}  // namespace kelvash::app
