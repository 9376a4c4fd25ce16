#include "platform/qt/window_placement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <optional>

namespace kelvash::qt {

namespace {

QMargins FrameMargins(const QWidget& w)
{
    // The platform window knows of a new frame before the widget does.
    if (const QWindow* handle = w.windowHandle(); handle && w.isVisible()) return handle->frameMargins();
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

bool InNormalState(Qt::WindowStates state)
{
    return !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

bool InNormalState(const QWidget& w) { return InNormalState(w.windowState()); }

// The frame arrives after the window is shown, and a window manager draws
// another frame around a maximized window (openbox: none at the sides and
// the bottom). An outer rectangle asked for waits here until the window is
// in its normal state with a frame, and is fitted again to each new frame
// for a moment: a restored window gets its normal frame only after its
// state has changed, and nothing tells the widget of it (the client stays
// where it is). The frame of the normal state is kept for the normal
// rectangle of a maximized or minimized window.
class FrameFitter : public QObject {
public:
    static FrameFitter* Find(const QWidget& window)
    {
        // Found by name: the class has no meta-object of its own to cast by.
        return static_cast<FrameFitter*>(window.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    }

    static FrameFitter& Of(QWidget& window)
    {
        FrameFitter* fitter = Find(window);
        return fitter ? *fitter : *new FrameFitter(&window);
    }

    void SetOuterRect(QRect outer)
    {
        requestedOuter_ = outer;
        appliedMargins_.reset();
        window_->move(outer.topLeft());
        Apply();
    }

    void SetOuterMinimum(QSize outer)
    {
        outerMinimum_ = outer;
        Apply();
    }

    // The normal rectangle asked for and not yet given to the window.
    const std::optional<QRect>& RequestedOuter() const { return requestedOuter_; }
    // The frame the window had when last seen in its normal state.
    const std::optional<QMargins>& NormalMargins() const { return normalMargins_; }
    void SetOuterMaximum(QSize outer)
    {
        outerMaximum_ = outer;
        Apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowStateChange && InNormalState(*window_) &&
            !InNormalState(static_cast<QWindowStateChangeEvent*>(event)->oldState())) {
            // Restored. When the window manager restored it, the window hears
            // of it before its geometry and frame change: a fit now was taken
            // in the frame of the maximized window and landed a pixel off.
            // It waits for the window manager's own move, or a moment.
            restoredFrom_ = window_->geometry();
            QTimer::singleShot(kRestoreWaitMs, this, [this] {
                restoredFrom_.reset();
                Apply();
            });
        }
        if (watched == window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange))
            Apply();
        return false;
    }

private:
    explicit FrameFitter(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(kName);
        window->installEventFilter(this);
        watch_.setSingleShot(true);
        watch_.setInterval(50);
        connect(&watch_, &QTimer::timeout, this, [this] {
            Apply();
            if (--watchTicks_ > 0)
                watch_.start();
            else
                requestedOuter_.reset();  // what the window has now is its own
        });
    }

    static inline const QString kName = QStringLiteral("kelvash_frame_fitter");

    void Apply()
    {
        // A maximized window's frame says nothing of the normal one; our
        // own resize and move come back here before they are complete.
        if (!InNormalState(*window_) || fitting_) return;
        if (restoredFrom_) {
            if (window_->geometry() == *restoredFrom_) return;
            restoredFrom_.reset();
        }
        const QMargins m = FrameMargins(*window_);
        const bool framed = !m.isNull() && window_->isVisible();
        if (framed) normalMargins_ = m;
        if (outerMinimum_.isValid()) window_->setMinimumSize(outerMinimum_.shrunkBy(m));
        if (outerMaximum_.isValid()) window_->setMaximumSize(outerMaximum_.shrunkBy(m));
        // Fitted once to each frame (none before the window manager's):
        // moves in between are the user's, or the window manager's, and stay.
        if (!requestedOuter_ || appliedMargins_ == m) return;
        appliedMargins_ = m;
        fitting_ = true;
        window_->resize(requestedOuter_->size().shrunkBy(m));
        window_->move(requestedOuter_->topLeft());
        fitting_ = false;
        if (framed && !watch_.isActive()) {
            watchTicks_ = kWatchTicks;
            watch_.start();
        }
    }

    QWidget* window_;
    std::optional<QRect> requestedOuter_;
    std::optional<QMargins> appliedMargins_;  // the frame requestedOuter_ was last fitted to
    QSize outerMinimum_;
    std::optional<QMargins> normalMargins_;
    bool fitting_ = false;
    // After the first fit to a frame, late frames are looked for during two
    // seconds.
    static constexpr int kWatchTicks = 40;
    QTimer watch_;
    int watchTicks_ = 0;
    QSize outerMaximum_;
    // The geometry of the window as it left the maximized or minimized
    // state, while the window manager has not yet restored it.
    std::optional<QRect> restoredFrom_;
    static constexpr int kRestoreWaitMs = 500;
};

}  // namespace

WindowPlacement PlacementOf(const QWidget& window)
{
    WindowPlacement p;
    const bool maximized = window.isMaximized();
    const bool minimized = window.isMinimized();
    const FrameFitter* fitter = FrameFitter::Find(window);
    const QMargins frame = FrameMargins(window);
    QRect outer;
    if (InNormalState(window) && window.isVisible() && !frame.isNull()) {
        outer = window.geometry().marginsAdded(frame);
    } else if (fitter && fitter->RequestedOuter()) {
        // Asked for and not yet shown in the normal state: exactly that.
        outer = *fitter->RequestedOuter();
    } else if (InNormalState(window) || !window.normalGeometry().isValid()) {
        outer = window.geometry().marginsAdded(frame);
    } else {
        const QMargins normalFrame = fitter && fitter->NormalMargins() ? *fitter->NormalMargins() : frame;
        outer = window.normalGeometry().marginsAdded(normalFrame);
    }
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
    const QRect outer(placement.left, placement.top, placement.right - placement.left,
                      placement.bottom - placement.top);
    const bool showing = window.isVisible();
    if (showing) window.showNormal();
    FrameFitter::Of(window).SetOuterRect(outer);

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
