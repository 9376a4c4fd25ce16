// kelvash-cli speaks the language of the locale: Japanese for a Japanese
// one, English for every other, as the window does.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "cli_runner.h"
#include "support/temp_dir.h"

namespace kelvash::testing {
namespace {

class CliLanguage : public ::testing::Test {
protected:
    // env carries the locale variables a case sets; dir_ is passed as the folder that relative
    // names such as missing.txt resolve against.
    RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env) const
    {
        return RunCli(scratch_.Path(), dir_.Path().string(), args, {}, env);
    }

    TempDir dir_;
    TempDir scratch_;
};

// True when any byte lies in E3..E9; those values only ever lead three-byte UTF-8 sequences, so
// one match is enough (あ is E3 81 82). ASCII text or an empty string gives false.
bool HasJapanese(const std::string& utf8)
{
    // Kana and kanji are three-byte UTF-8 sequences starting E3 to E9.
    for (unsigned char c : utf8)
        if (c >= 0xE3 && c <= 0xE9) return true;
    return false;
}

// Collects the long options a help text names, each once and sorted, so the two languages' texts
// compare as sets: "--compare=FILE" yields "--compare" because "=" ends the match, and a short
// "-a" is not matched at all.
std::set<std::string> OptionsNamed(const std::string& help)
{
    std::set<std::string> names;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

TEST_F(CliLanguage, HelpFollowsTheLocale)
{
    const RunResult japanese = Run({"--help"}, {"LANG=ja_JP.UTF-8"});
    const RunResult english = Run({"--help"}, {"LANG=en_US.UTF-8"});
    ASSERT_EQ(japanese.status, 0);
    ASSERT_EQ(english.status, 0);
    // rfind from position 0 only tries a match at the start, so the result is 0 exactly when the
    // output begins with the usage line.
    EXPECT_EQ(japanese.out.rfind("使い方: kelvash-cli [オプション]... [パス]...\n", 0), 0u) << japanese.out;
    EXPECT_EQ(english.out.rfind("Usage: kelvash-cli [OPTION]... [PATH]...\n", 0), 0u) << english.out;
    EXPECT_FALSE(HasJapanese(english.out));
    // Both name every option, the same ones.
    EXPECT_EQ(OptionsNamed(japanese.out), OptionsNamed(english.out));
    // Without this floor, the equality above would also hold if both texts named no options.
    EXPECT_GE(OptionsNamed(english.out).size(), 14u);
}

// The table requires LC_ALL over LC_MESSAGES over LANG, and LANGUAGE over LANG with only its first
// entry deciding: "fr:ja" gives English although ja follows. Every locale other than Japanese, C
// included, gives English.
TEST_F(CliLanguage, LocaleVariablesChooseAsQtDoes)
{
    struct Case {
        std::vector<std::string> env;
        bool japanese;
    };
    const Case cases[] = {
        {{"LANG=ja_JP.UTF-8"}, true},
        {{"LANG=en_US.UTF-8"}, false},
        {{"LANG=C.UTF-8"}, false},
        {{"LANG=de_DE.UTF-8"}, false},
        {{"LANG=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, true},
        {{"LANG=ja_JP.UTF-8", "LC_ALL=en_US.UTF-8"}, false},
        {{"LANG=en_US.UTF-8", "LANGUAGE=ja:en"}, true},
        {{"LANG=ja_JP.UTF-8", "LANGUAGE=fr:ja"}, false},
    };
    for (const Case& c : cases) {
        // An unknown algorithm ends the run with status 2, a localized error line and then the
        // localized usage, so the start of stderr shows the language chosen.
        const RunResult r = Run({"-a", "nosuch"}, c.env);
        EXPECT_EQ(r.status, 2);
        const std::string expected = c.japanese ? "kelvash-cli: 不明なアルゴリズム 'nosuch'\n使い方:"
                                                : "kelvash-cli: unknown algorithm 'nosuch'\nUsage:";
        // The last variable is the one each mixed case turns on, so it identifies the failing
        // case.
        EXPECT_EQ(r.err.rfind(expected, 0), 0u) << c.env.back() << "\n" << r.err;
    }
}

// A file that cannot be found gets its reason in the locale's language, while the path is shown as
// given.
TEST_F(CliLanguage, MessagesFromTheCoreFollowToo)
{
    const RunResult japanese = Run({"missing.txt"}, {"LANG=ja_JP.UTF-8"});
    const RunResult english = Run({"missing.txt"}, {"LANG=en_US.UTF-8"});
    EXPECT_EQ(japanese.err, "kelvash-cli: missing.txt: ファイルが見つかりません\n");
    EXPECT_EQ(english.err, "kelvash-cli: missing.txt: File not found\n");
    // What goes to standard output is a format: it does not change.
    dir_.Write("a.txt", "abc");
    // The digest lines on standard output must be identical whatever the locale.
    EXPECT_EQ(Run({"a.txt"}, {"LANG=ja_JP.UTF-8"}).out, Run({"a.txt"}, {"LANG=en_US.UTF-8"}).out);
}

}  // namespace
}  // namespace kelvash::testing
