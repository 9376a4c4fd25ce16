#include "platform/qt/topmost.h"

#include <QWidget>

namespace kelvash::qt {

bool IsTopmost(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void SetTopmost(QWidget& window, bool on)
{
    if (IsTopmost(window) == on) return;
    const bool showing = window.isVisible();
    const QPoint pos = window.pos();
    // Changing a window flag may take the window down to rebuild it.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (showing && !window.isVisible()) {
        window.move(pos);
        window.show();
    }
}

}  // namespace kelvash::qt
