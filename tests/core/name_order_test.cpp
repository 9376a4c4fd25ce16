// The order of names in a folder: case ignored as the file system the
// program was made for ignores it (characters upper-cased, then compared
// by code point), byte order between names that differ only in case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/code_point_tables.h"
#include "core/name_order.h"

namespace kelvash {
namespace {

struct OrderCase {
    const char* why;
    std::string before;
    std::string after;
};

const OrderCase kCases[] = {
    {"case is ignored", "abc.txt", "B.txt"},
    {"case is ignored the other way", "ABC.txt", "b.txt"},
    {"a shorter name that starts the longer", "b", "b.txt"},
    {"digits before letters", "10.txt", "a.txt"},
    {"upper-cased, '_' (5F) comes after the letters", "Z.txt", "_x"},
    {"lower-case letters are not above '_' once upper-cased", "abc", "_"},
    {"names equal but for case: byte order", "A.txt", "a.txt"},
    {"accented letters by code point of their capital", "\xC3\xA9t\xC3\xA9", "\xC3\x89u"},  // été < Éu
    {"Greek sigma and capital sigma are one letter", "\xCF\x83" "a", "\xCE\xA3" "b"},      // σa < Σb
    {"past ASCII, by code point", "z", "\xC3\xA9"},                                          // z < é
    {"full-width letters upper-cased too", "\xEF\xBD\x81" "1", "\xEF\xBC\xA1" "2"},          // ａ1 < Ａ2
    {"a byte that is not UTF-8 after every letter", "\xE2\x82\xAC", "\xFF"},                  // € < stray
    {"a sequence cut short is a stray byte", "\xC3\xA9", "\xC3"},                             // é < stray C3
};

TEST(NameOrder, PairsOfNames)
{
    for (const OrderCase& c : kCases) {
        EXPECT_TRUE(NameBefore(c.before, c.after)) << c.why;
        EXPECT_FALSE(NameBefore(c.after, c.before)) << c.why;
    }
    EXPECT_FALSE(NameBefore("same", "same"));
}

// ASCII names are compared a byte at a time, without the tables: the
// order must be the tables' all the same.
TEST(NameOrder, AsciiAsTheTablesOrderIt)
{
    for (char32_t x = 1; x < 0x80; ++x) {
        for (char32_t y = 1; y < 0x80; ++y) {
            const char32_t ux = UpperCodePoint(x);
            const char32_t uy = UpperCodePoint(y);
            const bool want = ux != uy ? ux < uy : x < y;
            ASSERT_EQ(NameBefore(std::string{'a', char(x)}, std::string{'a', char(y)}), want) << int(x) << " " << int(y);
        }
    }
}

// Sorting with it gives one order whatever the order before.
TEST(NameOrder, SortIsTheSameFromAnyStart)
{
    std::vector<std::string> names = {"b.txt", "README", "_x", "A.txt", "a.txt", "digits.log", "x.y", "\xFF"};
    const std::vector<std::string> expected = {"A.txt", "a.txt", "b.txt", "digits.log", "README", "x.y", "_x", "\xFF"};
    std::sort(names.begin(), names.end());
    do {
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end(), NameBefore);
        ASSERT_EQ(sorted, expected);
    } while (std::next_permutation(names.begin(), names.begin() + 4));
}

}  // namespace
}  // namespace kelvash
