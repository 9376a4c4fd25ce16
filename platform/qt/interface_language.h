// The language of the whole interface, chosen from the user's locale the
// way Qt programs choose: Japanese for a Japanese locale, English for every
// other.
#pragma once

#include "translations/ui_language.h"

namespace kelvash::qt {

// The language QLocale::uiLanguages() asks for (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG).
texts::Language LanguageOfSession();

// Switches the program to language before its windows are built: the
// window texts (Kelvash's English catalogue, or none: the code's texts are
// Japanese), Qt's own texts (Qt's Japanese catalogue, or none: Qt speaks
// English), the default locale (type names from the MIME database come in
// it), the fonts (fonts.h) and the texts of digest/, core/. A second call
// takes out what the first installed.
void UseInterfaceLanguage(texts::Language language);

// Takes out what UseInterfaceLanguage installed: the code's own texts,
// Qt's English, the session's locale.
void TakeOutInterfaceLanguage();

}  // namespace kelvash::qt
