// Which language the interface speaks: Japanese for a Japanese locale,
// English for every other, chosen the way Qt programs choose.
#pragma once

#include <string>
#include <vector>

namespace kelvash::texts {

enum class Language { Japanese, English };

// The first of the user's languages decides ("ja", "ja-JP", "ja_JP.UTF-8"
// give Japanese); an empty list gives English.
Language LanguageFor(const std::vector<std::string>& uiLanguages);

// The user's languages as QLocale::uiLanguages() reads them on Linux:
// LANGUAGE's colon-separated list when it is set (an empty entry stands
// for the locale of messages), else the locale of messages: the first set
// of LC_ALL, LC_MESSAGES and LANG, else "C". For programs without Qt.
std::vector<std::string> UiLanguagesFromEnvironment();

}  // namespace kelvash::texts
