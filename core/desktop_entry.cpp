/*
 * Produces freedesktop desktop-entry text. DesktopEntryText checks every value (UTF-8, control
 * characters, a name, an absolute program path without %), builds Exec by quoting each command
 * word with QuoteExecArgument and joining them with spaces, then writes each key through
 * EscapeValue, leaving out optional keys that are empty. Exec quoting and string-value escaping
 * are two separate layers, applied in that order.
 */
#include "core/desktop_entry.h"

#include "core/display_text.h"
#include "translations/translate.h"

namespace kelvash {

namespace {

// Characters that make an Exec argument need quotes.
bool IsReserved(char c)
{
    // Any one of these characters in a word puts the whole word in double quotes.
    switch (c) {
    case ' ': case '\t': case '\n': case '"': case '\'': case '\\': case '>': case '<':
    case '~': case '|': case '&': case ';': case '$': case '*': case '?': case '#':
    case '(': case ')': case '`':
        return true;
    default:
        return false;
    }
}

// Tab, LF and CR are allowed because EscapeValue turns them into \t, \n and \r; other C0 bytes and
// DEL are rejected. Bytes of 0x80 and above pass, leaving UTF-8 to IsValidUtf8.
bool HasBadControl(std::string_view text)
{
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return true;
    return false;
}

// A list value with each item escaped and followed by ';', e.g. {"text/plain","image/png"} gives
// "text/plain;image/png;".
std::string Join(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) out += EscapeValue(item) + ";";
    return out;
}

}  // namespace

// Examples: /opt/my app gives "/opt/my app"; a$b gives "a\$b"; 50% gives 50%% without quotes; an
// empty word gives "".
std::string QuoteExecArgument(std::string_view word)
{
    bool quote = word.empty();
    for (char c : word) quote = quote || IsReserved(c);
    std::string out;
    if (quote) out += '"';
    for (char c : word) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        // All four of these are reserved, so they always force quoting, and the backslash is
        // therefore only ever added inside quotes.
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    if (quote) out += '"';
    return out;
}

// Only a leading blank becomes \s; inner blanks stay as they are, so " a b" gives "\sa b".
// Backslashes are doubled, so Exec "a\$b" is written as "a\\$b".
std::string EscapeValue(std::string_view value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<std::string> DesktopEntryText(const DesktopEntry& entry, std::string* error)
{
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (entry.name.empty()) return fail(texts::Translate("core", "名前がありません"));
    // The first command word must be a non-empty path starting with '/'.
    if (entry.command.empty() || entry.command.front().empty() || entry.command.front()[0] != '/')
        return fail(texts::Translate("core", "プログラムのパスがフルパスではありません"));
    // GIO looks the program up by the Exec word as written, before "%%"
    // becomes "%": no escaping gives a path with "%" that it finds and a
    // launcher expands alike.
    if (entry.command.front().find('%') != std::string::npos)
        return fail(texts::Translate("core", "プログラムのパスに % があるとショートカットに書けません"));
    // Empty values are checked too; they pass both tests.
    std::vector<std::string_view> values = {entry.name, entry.comment, entry.workingFolder, entry.icon};
    for (const std::string& w : entry.command) values.push_back(w);
    for (const std::string& m : entry.mimeTypes) values.push_back(m);
    for (const std::string& c : entry.categories) values.push_back(c);
    for (std::string_view v : values) {
        if (!IsValidUtf8(v)) return fail(texts::Translate("core", "UTF-8 でない文字は書けません"));
        if (HasBadControl(v)) return fail(texts::Translate("core", "制御文字は書けません"));
    }

    std::string exec;
    for (const std::string& word : entry.command) {
        if (!exec.empty()) exec += ' ';
        exec += QuoteExecArgument(word);
    }
    // %F is appended after quoting, so its % is not doubled.
    if (entry.withFiles) exec += " %F";

    // Type, Version and Terminal=false are written for every entry.
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + EscapeValue(entry.name) + "\n";
    if (!entry.comment.empty()) text += "Comment=" + EscapeValue(entry.comment) + "\n";
    text += "Exec=" + EscapeValue(exec) + "\n";
    if (!entry.workingFolder.empty()) text += "Path=" + EscapeValue(entry.workingFolder) + "\n";
    if (!entry.icon.empty()) text += "Icon=" + EscapeValue(entry.icon) + "\n";
    text += "Terminal=false\n";
    if (entry.noDisplay) text += "NoDisplay=true\n";
    if (!entry.mimeTypes.empty()) text += "MimeType=" + Join(entry.mimeTypes) + "\n";
    if (!entry.categories.empty()) text += "Categories=" + Join(entry.categories) + "\n";
    return text;
}

}  // namespace kelvash
