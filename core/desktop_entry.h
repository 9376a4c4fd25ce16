// Desktop entry files (the freedesktop .desktop format, as menus and file
// managers read it): the stand-in for a shortcut. Only what a launcher of
// this program needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvash {

struct DesktopEntry {
    std::string name;                  // Name=
    std::string comment;               // Comment=; empty: none
    std::vector<std::string> command;  // the program's full path, then its arguments, as it receives them
    bool withFiles = false;            // %F after the arguments: files handed over by a file manager
    std::string workingFolder;         // Path=; empty: none
    std::string icon;                  // Icon=; empty: none
    bool noDisplay = false;            // NoDisplay=true: kept out of menus
    std::vector<std::string> mimeTypes;  // MimeType=
    std::vector<std::string> categories; // Categories=
};

// One argument of Exec, quoted where it must be: inside double quotes with
// '"', '`', '$' and '\' escaped when it holds a reserved character or is
// empty; '%' doubled everywhere. The result is still to be escaped as a
// string value (EscapeValue) before it goes into the file.
std::string QuoteExecArgument(std::string_view word);

// A value as the file holds it: '\' as "\\", tab, line feed and carriage
// return as "\t", "\n", "\r", a leading blank as "\s".
std::string EscapeValue(std::string_view value);

// The text of the file (UTF-8, LF line ends), or nothing when a value
// cannot be written: bytes that are not UTF-8, control characters other
// than tab, line feed and carriage return, an empty name or command, or a
// program path that is not absolute or holds "%". *error says which, in words for the user.
std::optional<std::string> DesktopEntryText(const DesktopEntry& entry, std::string* error = nullptr);

}  // namespace kelvash
