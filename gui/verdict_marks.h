// How a checksum file's verdict looks in a window: its colour, a mark
// (a filled circle with a tick, a cross, a question mark or a bar) and the
// tint of a row's name cell, readable on light and dark palettes alike.
#pragma once

#include <QColor>
#include <QIcon>

#include "core/file_rows.h"
#include "core/verify_list.h"

namespace kelvash::gui {

// The verdict's own colour: green, red, amber, violet.
QColor VerdictColor(EntryVerdict verdict);
// The name cell's background: the colour, mostly transparent, so the
// palette's text stays readable over it.
QColor VerdictTint(EntryVerdict verdict);
// The mark, drawn at any size.
QIcon VerdictIcon(EntryVerdict verdict);
// A verified row's tooltip: the verdict, the digest expected with its
// algorithm, the one computed.
QString VerdictToolTip(const FileRow& row);

}  // namespace kelvash::gui
