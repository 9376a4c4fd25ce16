#include "platform/qt/application_texts.h"

namespace kelvash::qt {

QString ApplicationTitle(const QString& programFileName)
{
    const QString stem = programFileName.section(QLatin1Char('.'), 0, 0);
    if (stem.isEmpty()) return stem;
    return stem.left(1).toUpper() + stem.mid(1).toLower();
}

QString ErrorBoxText(const QString& message)
{
    if (message.isEmpty()) return message;
    // A character beyond the BMP ends in a surrogate, which sorts after "."
    // as the character does.
    return message.back() > QLatin1Char('.') ? message + QLatin1Char('.') : message;
}

}  // namespace kelvash::qt
