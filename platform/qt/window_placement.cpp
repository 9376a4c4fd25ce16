#include "platform/qt/window_placement.h"

#include <QEvent>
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

// The frame arrives after the window is shown. Sizes asked for as outer
// sizes wait here until it is known, then the client is sized to fit.
class FrameFitter : public QObject {
public:
    static FrameFitter& Of(QWidget& window)
    {
        // Found by name: the class has no meta-object of its own to cast by.
        QObject* fitter = window.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
        return fitter ? *static_cast<FrameFitter*>(fitter) : *new FrameFitter(&window);
    }

    void SetOuterSize(QSize outer)
    {
        outerSize_ = outer;
        Apply();
    }

    void SetOuterMinimum(QSize outer)
    {
        outerMinimum_ = outer;
        Apply();
    }

    void SetOuterMaximum(QSize outer)
    {
        outerMaximum_ = outer;
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                   event->type() == QEvent::Show))
            Apply();
        return false;
    }

private:
    explicit FrameFitter(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(kName);
        window->installEventFilter(this);
    }

    static inline const QString kName = QStringLiteral("kelvash_frame_fitter");

    void Apply()
    {
        const QMargins m = FrameMargins(*window_);
        if (outerMinimum_.isValid()) window_->setMinimumSize(outerMinimum_.shrunkBy(m));
        if (outerMaximum_.isValid()) window_->setMaximumSize(outerMaximum_.shrunkBy(m));
        if (outerSize_.isValid() && window_->windowState() == Qt::WindowNoState)
            window_->resize(outerSize_.shrunkBy(m));
        // Once the frame is known the sizes are final.
        if (!m.isNull()) {
            outerMinimum_ = QSize();
            outerMaximum_ = QSize();
            outerSize_ = QSize();
        }
    }

    QWidget* window_;
    QSize outerSize_;
    QSize outerMinimum_;
    QSize outerMaximum_;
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

void SetOuterMinimumSize(QWidget& window, QSize outer) { FrameFitter::Of(window).SetOuterMinimum(outer); }

void SetOuterMaximumSize(QWidget& window, QSize outer) { FrameFitter::Of(window).SetOuterMaximum(outer); }

void ApplyPlacement(QWidget& window, const WindowPlacement& placement)
{
    const QSize outer(placement.right - placement.left, placement.bottom - placement.top);
    const bool showing = window.isVisible();
    if (showing) window.showNormal();
    window.move(placement.left, placement.top);
    FrameFitter::Of(window).SetOuterSize(outer);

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
