// The parameters typed for a shortcut become words by the shell's quoting
// rules, with nothing expanded.
#include <gtest/gtest.h>

#include "core/command_words.h"

namespace kelvash {
namespace {

using Words = std::vector<std::string>;

// The cases cover blank-only text giving no words, quoted parts joined to bare text as one word,
// the '\'' way to put a single quote inside single quotes, and shell signs such as $, %, *, ~, ;
// and | kept exactly as typed.
TEST(CommandWordsTest, SplitsLikeTheShellWithoutExpanding)
{
    struct Case {
        const char* typed;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a", {"a"}},
        {"  a   b\tc  ", {"a", "b", "c"}},
        {"\"two words\" 'and more'", {"two words", "and more"}},
        {"a\\ b", {"a b"}},
        {"pre\"mid dle\"post", {"premid dlepost"}},
        {"'it'\\''s'", {"it's"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"'$HOME' \"$HOME\" $HOME", {"$HOME", "$HOME", "$HOME"}},
        {"'a\\b' \"a\\b\" a\\\\b", {"a\\b", "a\\b", "a\\b"}},
        {"\"\\\\ \\$ \\`\"", {"\\ $ `"}},
        {"50% %F %%", {"50%", "%F", "%%"}},
        {"*.txt ~ a;b a|b", {"*.txt", "~", "a;b", "a|b"}},
        {"'' \"\"", {"", ""}},
        {"データ 'フォルダ 1'", {"データ", "フォルダ 1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitWords(c.typed), c.words) << c.typed;
}

// SplitWords gives a result that tests as false when a quote is left open or a backslash ends the
// text; "esc\" stays open because its last quote is escaped, and "it's" because its lone single
// quote is never closed.
TEST(CommandWordsTest, AnOpenQuoteOrATrailingBackslashIsRefused)
{
    for (const char* typed : {"\"open", "'open", "a \"b", "end\\", "\"esc\\\"", "it's"})
        EXPECT_FALSE(SplitWords(typed)) << typed;
}

}  // namespace
}  // namespace kelvash
