#include "platform/qt/window_placement.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kelvash::qt {

namespace {

QMargins FrameMargins(const QWidget& w)
{
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QSize ClientSizeFor(const QWidget& w, QSize outer)
{
    const QMargins m = FrameMargins(w);
    return outer.shrunkBy(m);
}

// The frame arrives after the window is shown: the first time it is known,
// shrink the client so that the outer size is the stored one.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            const QMargins m = FrameMargins(*window_);
            if (!m.isNull()) {
                if (window_->windowState() == Qt::WindowNoState) window_->resize(outer_.shrunkBy(m));
                deleteLater();
                window_->removeEventFilter(this);
            }
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QSize outer_;
};

}  // namespace

WindowPlacement PlacementOf(const QWidget& window)
{
    WindowPlacement p;
    const bool maximized = window.isMaximized();
    const bool minimized = window.isMinimized();
    QRect normal = window.geometry();
    if ((maximized || minimized || window.isFullScreen()) && window.normalGeometry().isValid())
        normal = window.normalGeometry();
    const QRect outer = normal.marginsAdded(FrameMargins(window));
    p.flags = 0;
    p.showCmd = maximized ? 3 : minimized ? 2 : window.isVisible() ? 1 : 0;
    p.maxX = -1;
    p.maxY = -1;
    p.left = outer.left();
    p.top = outer.top();
    p.right = outer.left() + outer.width();
    p.bottom = outer.top() + outer.height();
    p.state = maximized ? 2 : minimized ? 1 : 0;
    p.clientWidth = window.width();
    p.clientHeight = window.height();
    return p;
}

void ApplyPlacement(QWidget& window, const WindowPlacement& placement)
{
    const QSize outer(placement.right - placement.left, placement.bottom - placement.top);
    const bool showing = window.isVisible();
    if (showing) window.showNormal();
    window.move(placement.left, placement.top);
    window.resize(ClientSizeFor(window, outer));
    if (FrameMargins(window).isNull()) new OuterSizeKeeper(&window, outer);

    if (!showing) {
        window.setWindowState(placement.state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
        return;
    }
    switch (placement.showCmd) {
    case 0: window.hide(); break;
    case 2: window.showMinimized(); break;
    case 3: window.showMaximized(); break;
    default: break;
    }
}

}  // namespace kelvash::qt
