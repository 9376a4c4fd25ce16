// Always on top: the window manager's "above" state of a top-level window.
#pragma once

class QWidget;

namespace kelvash::qt {

bool IsTopmost(const QWidget& window);
// Sets or clears the state; a window that was showing stays shown where it was.
void SetTopmost(QWidget& window, bool on);

}  // namespace kelvash::qt
