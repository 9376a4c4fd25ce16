// The Windows fonts the windows name, with the Japanese fonts a Linux
// system has in their place when they are missing.
#pragma once

#include <QFont>

namespace kelvash::qt {

// "ＭＳ Ｐゴシック" and "MS UI Gothic" fall back to IPA P Gothic, VL P Gothic,
// Noto Sans CJK JP or Takao P Gothic, whichever is installed. Call once
// after the application object exists.
void InstallFontSubstitutes();

// "ＭＳ Ｐゴシック" at 12 pixels: the windows' font.
QFont WindowFont();
// "MS UI Gothic" at 12 pixels: the algorithm list's font.
QFont UiGothicFont();

}  // namespace kelvash::qt
