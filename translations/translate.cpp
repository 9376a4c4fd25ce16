/*
 * Keeps the interface language in one atomic that any thread can read. Translate finds English
 * texts in the generated table by binary search, ordered by context and then source text. Format
 * replaces numbered places in a single left-to-right pass.
 */
#include "translations/translate.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "translations/english_table.h"

namespace kelvash::texts {

namespace {

std::atomic<Language> g_language{Language::Japanese};

}  // namespace

void SetLanguage(Language language) { g_language = language; }

Language CurrentLanguage() { return g_language; }

const char* Translate(const char* context, const char* source)
{
    if (g_language != Language::English) return source;
    const TableEntry* begin = kEnglishTable;
    const TableEntry* end = kEnglishTable + kEnglishTableSize;
    // Orders entries by context first and then by source text. This must match the order the
    // generator sorts the table in, or lower_bound misses entries.
    auto before = [](const TableEntry& e, std::pair<const char*, const char*> key) {
        const int byContext = std::strcmp(e.context, key.first);
        return byContext != 0 ? byContext < 0 : std::strcmp(e.source, key.second) < 0;
    };
    const std::pair<const char*, const char*> key{context, source};
    // lower_bound gives the first entry not before the key. It is a match only when both its
    // context and its source equal the key's.
    const TableEntry* found = std::lower_bound(begin, end, key, before);
    if (found != end && std::strcmp(found->context, context) == 0 && std::strcmp(found->source, source) == 0)
        return found->translation;
    return source;
}

std::string Format(std::string_view text, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only %1 to %9 are replaced. "%0", "%%" and a trailing "%" are copied as they stand, and
        // so is a place beyond args, such as %3 with two args. Format("%2 of %1", {"a", "b"})
        // gives "b of a".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace kelvash::texts
