#include "platform/qt/topmost.h"

#include <QWidget>
#include <QWindow>

namespace kelvash::qt {

bool IsTopmost(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void SetTopmost(QWidget& window, bool on)
{
    if (IsTopmost(window) == on) return;
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow* handle = window.windowHandle();
    if (!handle) {
        window.setWindowFlags(flags);
        return;
    }
    // The native window takes the hint as it stands (the window manager's
    // "above" state). QWidget::setWindowFlags would destroy and rebuild it,
    // and the rebuilt window came back offset by its frame and larger.
    window.overrideWindowFlags(flags);
    handle->setFlags(handle->flags().setFlag(Qt::WindowStaysOnTopHint, on));
}

}  // namespace kelvash::qt
