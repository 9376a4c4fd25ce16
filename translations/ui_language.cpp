/*
 * Reads the user's languages from the environment as Qt does on Linux. Japanese is chosen only
 * when the first entry's language code is ja, in any of three letter cases.
 */
#include "translations/ui_language.h"

#include <algorithm>
#include <cstdlib>

namespace kelvash::texts {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The locale of messages: the first set of LC_ALL, LC_MESSAGES, LANG.
std::string MessagesLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = Env(name);
        if (!value.empty()) return value;
    }
    return "C";
}

}  // namespace

Language LanguageFor(const std::vector<std::string>& uiLanguages)
{
    if (uiLanguages.empty()) return Language::English;
    const std::string& first = uiLanguages.front();
    // The code ends at the first "-", "_", "." or "@". "ja_JP.UTF-8" gives "ja", and "C" stays
    // "C", which gives English.
    const std::string code = first.substr(0, first.find_first_of("-_.@"));
    return code == "ja" || code == "JA" || code == "Ja" ? Language::Japanese : Language::English;
}

std::vector<std::string> UiLanguagesFromEnvironment()
{
    const std::string list = Env("LANGUAGE");
    if (list.empty()) return {MessagesLocale()};
    // An empty entry ("::fr") stands for the locale of messages, as in Qt.
    std::vector<std::string> languages;
    size_t start = 0;
    for (;;) {
        // find returns npos after the last colon, and min turns that into the list's end, so the
        // last entry is read too.
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string entry = end > start ? list.substr(start, end - start) : MessagesLocale();
        // Each entry is kept once, in first-seen order: "ja:ja_JP:ja" gives two entries.
        if (std::find(languages.begin(), languages.end(), entry) == languages.end()) languages.push_back(entry);
        if (end == list.size()) break;
        start = end + 1;
    }
    return languages;
}

}  // namespace kelvash::texts
