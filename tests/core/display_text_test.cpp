/*
 * Checks that DisplayText turns a name's bytes into valid UTF-8. Well-formed sequences, the
 * four-byte one and an embedded NUL included, pass unchanged, and rejected bytes become
 * replacement characters. IsValidUtf8 is checked against the same cases.
 */
#include <gtest/gtest.h>

#include "core/display_text.h"

namespace kelvash {
namespace {

TEST(DisplayText, InvalidBytesBecomeReplacementCharacters)
{
    // R is the UTF-8 form of the replacement character. Overlong, surrogate and out-of-range forms
    // give one R for each of their bytes, but a sequence cut short gives a single R.
    const std::string R = "\xEF\xBF\xBD";
    // The NUL case is built with a length of 3 so the string keeps its NUL, which passes through
    // unchanged.
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB", "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                 // four bytes
        {"a\xFF" "b", "a" + R + "b"},                             // a byte that never starts UTF-8
        {"\x83\x74\x83\x40\x83\x43\x83\x8B.txt",                   // Shift-JIS
         R + "t" + R + "@" + R + "C" + R + R + ".txt"},
        {"\xC0\xAF", R + R},                                      // overlong
        {"\xE0\x80\xAF", R + R + R},                              // overlong, three bytes
        {"\xED\xA0\x80", R + R + R},                              // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},                      // above U+10FFFF
        {"\xE3\x81", R},                                          // cut short at the end
        {"\xE3\x81x", R + "x"},                                   // cut short inside
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // Three checks per case: the text shown, that IsValidUtf8 holds exactly when DisplayText
    // changed nothing, and that whatever DisplayText returns is valid.
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayText(c.bytes), c.shown) << c.bytes;
        EXPECT_EQ(IsValidUtf8(c.bytes), c.bytes == c.shown) << c.bytes;
        EXPECT_TRUE(IsValidUtf8(DisplayText(c.bytes)));
    }
}

}  // namespace
}  // namespace kelvash
