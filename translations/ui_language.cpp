#include "translations/ui_language.h"

#include <cstdlib>

namespace kelvash::texts {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

Language LanguageFor(const std::vector<std::string>& uiLanguages)
{
    if (uiLanguages.empty()) return Language::English;
    const std::string& first = uiLanguages.front();
    const std::string code = first.substr(0, first.find_first_of("-_.@"));
    return code == "ja" || code == "JA" || code == "Ja" ? Language::Japanese : Language::English;
}

std::vector<std::string> UiLanguagesFromEnvironment()
{
    std::vector<std::string> languages;
    const std::string list = Env("LANGUAGE");
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start) languages.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    if (!languages.empty()) return languages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = Env(name);
        if (!value.empty()) return {value};
    }
    return {"C"};
}

}  // namespace kelvash::texts
