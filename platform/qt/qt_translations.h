// Qt's own texts (the standard buttons of message boxes, the file dialogs)
// in the interface's language, from the translations Qt ships (Debian:
// qt6-translations-l10n).
#pragma once

#include <QString>

class QTranslator;

namespace kelvash::qt {

// Qt's catalogue for a Japanese interface (interface_language.h).
inline const QString kInterfaceLanguage = QStringLiteral("ja");

// Loads qtbase_<language>.qm from Qt's translations folder and installs it
// in the application (which owns it). Null when the catalog is missing:
// Qt's texts then stay English.
QTranslator* InstallQtTranslations(const QString& language = kInterfaceLanguage);

}  // namespace kelvash::qt
