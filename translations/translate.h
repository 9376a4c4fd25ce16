// The texts people read, in the interface's language. The Japanese texts
// in the code are the source texts; English ones come from kelvash_en.ts.
// The windows translate their own texts with Qt (tr()); digest/, core/ and
// kelvash-cli, which have no Qt, look theirs up here in a table generated
// from the same kelvash_en.ts at build time.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "translations/ui_language.h"

// Marks a source text for lupdate where it is only named (a table of
// texts); Translate() looks it up where it is shown.
#define TEXT_NOOP(context, source) source

namespace kelvash::texts {

// The language Translate() answers in; Japanese until a program sets it.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text for source in the current language: the source itself under
// Japanese or when the table has no entry for it. The pointer stays valid
// for the whole run. lupdate reads these calls (with -tr-function-alias
// translate+=Translate), so context and source must be literals.
const char* Translate(const char* context, const char* source);

// text with %1 ... %9 replaced by args (in one pass: an argument that
// holds "%2" is not expanded again). Translations move the places.
std::string Format(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace kelvash::texts
