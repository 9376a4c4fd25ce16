// The program's own credit texts: the About box shows them, and a shortcut
// carries the one-line text as its comment.
#pragma once

#include <QtGlobal>

namespace kelvash::settings {

inline constexpr const char* kCreditLine =
    QT_TRANSLATE_NOOP("kelvash::settings::TAboutBox", "Kelvash v2 - ファイルのハッシュを計算して比べるツール");

inline constexpr const char* kCredits[4] = {
    QT_TRANSLATE_NOOP("kelvash::settings::TAboutBox", "ファイルのハッシュを計算して比べるツール"),
    "CRC-32 / MD5 / RIPEMD / SHA / Tiger",
    QT_TRANSLATE_NOOP("kelvash::settings::TAboutBox", "エンジンはすべて自前の実装です"),
    QT_TRANSLATE_NOOP("kelvash::settings::TAboutBox", "Qt 6 と Linux で動きます"),
};

}  // namespace kelvash::settings
