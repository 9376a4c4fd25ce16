// The parameters typed for a shortcut, split into the words the program
// receives. The rules are the shell's, without any expansion: blanks
// separate words; '...' keeps everything inside as it stands; "..." keeps
// everything but \" \\ \$ \` (the backslash falls away); outside quotes a
// backslash keeps the next character. $, %, *, ~ and the rest are plain.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvash {

// The words of text, or nothing when a quote is left open or the text ends
// in a lone backslash.
std::optional<std::vector<std::string>> SplitWords(std::string_view text);

}  // namespace kelvash
