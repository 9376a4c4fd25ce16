/*
 * Installs Qt's own catalogue for a language; for example, "ja" loads qtbase_ja from Qt's
 * translations folder. On failure the translator is deleted and null returned.
 */
#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvash::qt {

QTranslator* InstallQtTranslations(const QString& language)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_") + language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        return translator;
    }
    delete translator;
    return nullptr;
}

}  // namespace kelvash::qt
