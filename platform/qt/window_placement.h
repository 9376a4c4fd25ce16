// A window's placement in the terms of the settings file: the outer frame
// rectangle of its normal position (right and bottom exclusive, as the
// Windows placement record has them) and its state.
#pragma once

#include "core/settings_file.h"

#include <QSize>

class QWidget;

namespace kelvash::qt {

// The placement of a top-level window, shown or not. The maximized
// position is not known to Qt and reads -1, -1.
WindowPlacement PlacementOf(const QWidget& window);

// Applies a placement. A window that is not showing yet takes the normal
// rectangle and opens maximized when the state is 2, normal otherwise (a
// stored minimized state included); a showing window follows the show
// command. The outer size is kept once the window manager has framed the
// window. The rectangle is not checked against the screens.
void ApplyPlacement(QWidget& window, const WindowPlacement& placement);

// The smallest outer size of a top-level window; the client's minimum
// follows once the window manager has framed the window.
void SetOuterMinimumSize(QWidget& window, QSize outer);
// The largest outer size, likewise.
void SetOuterMaximumSize(QWidget& window, QSize outer);

}  // namespace kelvash::qt
