// How many places a text takes in a monospaced font, as the tables of
// selected and checked rows count them.
#pragma once

#include <string_view>

namespace kelvash {

// Display columns of valid UTF-8 text: 2 for each East Asian Wide or
// Fullwidth character (Unicode's East Asian Width property), 1 for every
// other character. This is what a double-byte code page's byte count gave,
// so a Japanese name of 5 characters takes 10 places.
size_t DisplayWidth(std::string_view utf8);

}  // namespace kelvash
