/*
 * Holds an INI-style file in memory as sections of entries in file order. The constructor reads
 * and parses the file, the Read methods look keys up, the Write methods change or append entries,
 * and Flush writes the whole text back atomically. Section and key names compare without regard to
 * ASCII case. Lines without '=' are kept as plain entries so they are written back, but lookups
 * skip them. A file that existed but could not be read blocks Flush, so settings changed in memory
 * never replace it.
 */
#include "core/settings_file.h"

#include <cstdint>

#include "digest/io/io_error.h"
#include "platform/whole_file.h"
#include "platform/system_error.h"
#include "translations/translate.h"

namespace kelvash {

namespace {

// The cast to unsigned char keeps UTF-8 bytes of 0x80 and above from counting as blank. Every byte
// up to space, tabs included, is trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters fold, so "Main" matches "MAIN", but non-ASCII letters must match byte
        // for byte.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal with an optional sign, or "0x"/"0X" and hexadecimal digits taken
// as a 32-bit pattern; false for anything else or a value out of range.
bool ParseInteger(std::string_view s, int& out)
{
    s = Trim(s);
    // "0x" alone is too short for this branch and then fails as decimal on the 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        uint64_t v = 0;
        for (char c : s.substr(2)) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            v = v * 16 + static_cast<uint64_t>(d);
            // This is checked after each digit, so "0x100000000" fails. "0xFFFFFFFF" passes and
            // becomes -1 as an int.
            if (v > 0xFFFFFFFFu) return false;
        }
        out = static_cast<int>(static_cast<uint32_t>(v));
        return true;
    }
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // One past INT32_MAX is allowed so that "-2147483648" parses. The range check after the
        // sign rejects "2147483648".
        if (v > int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    out = static_cast<int>(v);
    return true;
}

// A value is one line of the file: line breaks inside it would split it.
std::string OneLine(std::string_view value)
{
    std::string s(value);
    for (char& c : s) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return s;
}

}  // namespace

TIniSettings::TIniSettings(std::string path) : path_(std::move(path))
{
    std::string text;
    const int err = platform::ReadWholeFile(path_, text);
    if (err == 0) {
        LoadText(text);
    } else if (!platform::IsMissingPathError(err)) {  // not there: empty settings
        loadError_ = err;
    }
}

void TIniSettings::LoadText(std::string_view text)
{
    sections_.clear();
    // An editor may have put a byte-order mark before the first section.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Section* current = nullptr;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = Trim(text.substr(0, end));
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // A CR LF pair counts as one break, and a lone CR or LF also ends a line.
            text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
        }
        if (line.empty() || line.front() == ';') continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // "[ Main ]" names the section Main. A repeated name returns the existing section, so
            // the entries of both merge.
            current = &SectionNamed(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // Entries before any header are dropped, so the next Flush does not write them.
        if (!current) continue;  // before the first section
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            // A line with no '=' is kept whole as a plain entry: it is written back unchanged, but
            // Find and WriteString never match it.
            current->entries.push_back({std::string(line), {}, true});
        } else {
            current->entries.push_back(
                {std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))), false});
        }
    }
}

std::string TIniSettings::Text() const
{
    std::string out;
    for (const Section& s : sections_) {
        out += '[';
        out += s.name;
        out += "]\r\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            if (!e.plain) {
                out += '=';
                out += e.value;
            }
            out += "\r\n";
        }
        // A blank line follows each section, and LoadText skips it on the next read.
        out += "\r\n";
    }
    return out;
}

TIniSettings::Section& TIniSettings::SectionNamed(std::string_view name)
{
    // A section named twice in a file is one section.
    for (Section& s : sections_) {
        if (SameName(s.name, name)) return s;
    }
    sections_.push_back({std::string(name), {}});
    return sections_.back();
}

const TIniSettings::Entry* TIniSettings::Find(std::string_view section, std::string_view key) const
{
    for (const Section& s : sections_) {
        if (!SameName(s.name, section)) continue;
        for (const Entry& e : s.entries) {
            if (!e.plain && SameName(e.key, key)) return &e;
        }
        // Only the first section with the name is searched. SectionNamed never makes a second one,
        // so it is the only one.
        return nullptr;
    }
    return nullptr;
}

std::string TIniSettings::ReadString(std::string_view section, std::string_view key,
                                     const std::string& def) const
{
    const Entry* e = Find(section, key);
    return e ? e->value : def;
}

int TIniSettings::ReadInteger(std::string_view section, std::string_view key, int def) const
{
    const Entry* e = Find(section, key);
    int v = 0;
    // A value that fails to parse, such as "12abc", gives def as if the key were absent.
    return e && ParseInteger(e->value, v) ? v : def;
}

bool TIniSettings::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    // Any nonzero number reads as true, and an unparsable value gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniSettings::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    Section& s = SectionNamed(section);
    for (Entry& e : s.entries) {
        if (!e.plain && SameName(e.key, key)) {
            e.value = OneLine(value);
            return;
        }
    }
    s.entries.push_back({std::string(key), OneLine(value), false});
}

void TIniSettings::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniSettings::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniSettings::SavePlacement(std::string_view section, std::string_view prefix, const WindowPlacement& p)
{
    const std::string k(prefix);
    // The prefix key itself holds FORM as a marker. LoadPlacement reads only the dotted keys from
    // flags to state.
    WriteString(section, k, "FORM");
    WriteInteger(section, k + ".flags", p.flags);
    WriteInteger(section, k + ".show", p.showCmd);
    WriteInteger(section, k + ".maxx", p.maxX);
    WriteInteger(section, k + ".maxy", p.maxY);
    WriteInteger(section, k + ".left", p.left);
    WriteInteger(section, k + ".top", p.top);
    WriteInteger(section, k + ".width", p.right);
    WriteInteger(section, k + ".height", p.bottom);
    WriteInteger(section, k + ".state", p.state);
    WriteInteger(section, k + ".cwidth", p.clientWidth);
    WriteInteger(section, k + ".cheight", p.clientHeight);
}

void TIniSettings::LoadPlacement(std::string_view section, std::string_view prefix, WindowPlacement& p) const
{
    const std::string k(prefix);
    // Each field keeps its current value when its key is missing or unparsable, so callers preset
    // defaults in p.
    p.flags = ReadInteger(section, k + ".flags", p.flags);
    p.maxX = ReadInteger(section, k + ".maxx", p.maxX);
    p.maxY = ReadInteger(section, k + ".maxy", p.maxY);
    p.left = ReadInteger(section, k + ".left", p.left);
    p.top = ReadInteger(section, k + ".top", p.top);
    p.right = ReadInteger(section, k + ".width", p.right);
    p.bottom = ReadInteger(section, k + ".height", p.bottom);
    p.showCmd = ReadInteger(section, k + ".show", p.showCmd);
    p.state = ReadInteger(section, k + ".state", p.state);
}

bool TIniSettings::Flush(std::string* error) const
{
    auto fail = [&](int err, const char* before) {
        if (error) *error = before + EInOutError::TextForErrno(err);
        return false;
    };
    // With no path, the error text is the one for a missing path.
    if (path_.empty()) return fail(platform::MissingPathError(), "");
    // A file that exists but could not be read is not replaced by what
    // little we know of it.
    if (loadError_) return fail(loadError_, texts::Translate("core", "読み込めなかったファイルは上書きしません: "));
    // Text() is built fresh from the parsed sections, so comment lines and blank lines of the file
    // that was read are not written back.
    const int err = platform::WriteFileAtomically(path_, Text(), {.makeFolders = true});
    return err ? fail(err, "") : true;
}

}  // namespace kelvash
