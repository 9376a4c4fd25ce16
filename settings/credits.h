// The program's own credit texts: the About box shows them, and a shortcut
// carries the one-line text as its comment.
#pragma once

namespace kelvash::settings {

inline constexpr const char* kCreditLine = "Kelvash v2 - ファイルのハッシュを計算して比べるツール";

inline constexpr const char* kCredits[4] = {
    "ファイルのハッシュを計算して比べるツール",
    "CRC-32 / MD5 / RIPEMD / SHA / Tiger",
    "エンジンはすべて自前の実装です",
    "Qt 6 と Linux で動きます",
};

}  // namespace kelvash::settings
