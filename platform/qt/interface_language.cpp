/*
 * Switches the interface language by installing at most one translator at a time and setting the
 * default locale. g_installed remembers that translator, so each switch, and the final take-out,
 * removes the previous one first.
 */
#include "platform/qt/interface_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "platform/qt/qt_translations.h"
#include "translations/translate.h"

namespace kelvash::qt {

namespace {

// What the last UseInterfaceLanguage installed.
QTranslator* g_installed = nullptr;

void TakeOutInstalled()
{
    // Null means nothing is installed, so repeated calls do nothing.
    if (!g_installed) return;
    // The translator is removed from the application before it is deleted, so the application
    // never holds a freed translator.
    QCoreApplication::removeTranslator(g_installed);
    delete g_installed;
    g_installed = nullptr;
}

// Kelvash's English texts, compiled into the program.
QTranslator* InstallEnglishTexts()
{
    // Parented to the application, so a translator that stays installed is freed with it. On a
    // failed load or install it is deleted at once and null is returned.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/translations/kelvash_en.qm")) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

}  // namespace

texts::Language LanguageOfSession()
{
    std::vector<std::string> languages;
    // The locale's languages in order of preference, for LanguageFor to choose from.
    for (const QString& name : QLocale::system().uiLanguages()) languages.push_back(name.toStdString());
    return texts::LanguageFor(languages);
}

void UseInterfaceLanguage(texts::Language language)
{
    TakeOutInstalled();
    texts::SetLanguage(language);
    if (language == texts::Language::Japanese) {
        // Null when Qt's catalogue is missing; TakeOutInstalled then has nothing to remove.
        g_installed = InstallQtTranslations(QStringLiteral("ja"));
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    } else {
        g_installed = InstallEnglishTexts();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
}

void TakeOutInterfaceLanguage()
{
    TakeOutInstalled();
    texts::SetLanguage(texts::Language::Japanese);
    QLocale::setDefault(QLocale::system());
}

}  // namespace kelvash::qt
