// Texts the application object makes: its title and the text of the error
// box for a failure that ended a command.
#pragma once

#include <QString>

namespace kelvash::qt {

// The program file's name up to its first ".", the first character in upper
// case and the rest in lower case ("kelvash" and "KELVASH.bin" give
// "Kelvash").
QString ApplicationTitle(const QString& programFileName);

// The error box's text: the message with "." added when its last character
// sorts after "." (so "ファイルが見つかりません" ends in "." and "Failed." or
// "100%" stay as they are).
QString ErrorBoxText(const QString& message);

}  // namespace kelvash::qt
