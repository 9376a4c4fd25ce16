// The Windows fonts the windows name, with the Japanese fonts a Linux
// system has in their place when they are missing.
#pragma once

#include <QFont>

namespace kelvash::qt {

// "ＭＳ Ｐゴシック" and "MS UI Gothic" fall back to IPA P Gothic, VL P Gothic,
// Noto Sans CJK JP or Takao P Gothic, whichever is installed. Call once
// after the application object exists.
void InstallFontSubstitutes();

// "ＭＳ Ｐゴシック" at 12 pixels: the windows' font; under English the
// desktop's default font.
QFont WindowFont();
// "MS UI Gothic" at 12 pixels: the algorithm list's font; under English the
// desktop's default font.
QFont UiGothicFont();

// A fixed-pitch Japanese Gothic ("ＭＳ ゴシック"'s stand-ins: IPA Gothic, VL
// Gothic, else a monospace font) at pixelSize: digests in it are 6 pixels a
// digit at 12 pixels, as the list's column widths expect.
QFont DigestFont(int pixelSize);

}  // namespace kelvash::qt
