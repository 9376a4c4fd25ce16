// The interface's language and the texts of digest/ and core/ in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/comparison.h"
#include "core/list_exports.h"
#include "digest/file_digest.h"
#include "digest/io/io_error.h"
#include "translations/translate.h"

namespace kelvash {
namespace {

using texts::Language;

// Switches the texts to a language for one test and back to Japanese.
class InEnglish : public ::testing::Test {
protected:
    // The language is global, so TearDown restores Japanese, the language the other tests expect.
    void SetUp() override { texts::SetLanguage(Language::English); }
    void TearDown() override { texts::SetLanguage(Language::Japanese); }
};

#ifdef _WIN32
void SetVariable(const char* name, const char* value) { ::_putenv_s(name, value); }
void UnsetVariable(const char* name) { ::_putenv_s(name, ""); }  // "" removes it
#else
// The last argument 1 overwrites any existing value.
void SetVariable(const char* name, const char* value) { ::setenv(name, value, 1); }
void UnsetVariable(const char* name) { ::unsetenv(name); }
#endif

// Sets the locale variables of one case, the others unset; puts them back.
class LocaleVariables {
public:
    // Saves the current value of each of the four variables, unsets them all, and then sets only
    // the case's variables, so no outside setting leaks into a case.
    explicit LocaleVariables(const std::map<std::string, std::string>& values)
    {
        for (const char* name : kNames) {
            if (const char* old = std::getenv(name)) saved_[name] = old;
            UnsetVariable(name);
        }
        for (const auto& [name, value] : values) SetVariable(name.c_str(), value.c_str());
    }
    // Unsets each variable first, so one set only by the case is removed; then restores the values
    // saved before the case.
    ~LocaleVariables()
    {
        for (const char* name : kNames) {
            UnsetVariable(name);
            if (saved_.count(name)) SetVariable(name, saved_[name].c_str());
        }
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> saved_;
};

// Japanese is chosen only when the first entry is "ja" or "ja" followed by "-" or "_". A later
// Japanese entry, "jav" and an empty list all give English.
TEST(InterfaceLanguage, JapaneseOnlyForAJapaneseFirstLanguage)
{
    const std::pair<std::vector<std::string>, Language> cases[] = {
        {{"ja-JP", "ja"}, Language::Japanese},
        {{"ja"}, Language::Japanese},
        {{"ja_JP.UTF-8"}, Language::Japanese},
        {{"ja_JP.eucJP@euro"}, Language::Japanese},
        {{"en-US", "ja-JP"}, Language::English},
        {{"de-DE"}, Language::English},
        {{"C"}, Language::English},
        {{"jav"}, Language::English},  // Javanese is not Japanese
        {{}, Language::English},
    };
    // The failure message shows the first entry, or "(none)" for the empty list.
    for (const auto& [languages, expected] : cases)
        EXPECT_EQ(texts::LanguageFor(languages), expected) << (languages.empty() ? "(none)" : languages[0]);
}

TEST(InterfaceLanguage, EnvironmentReadLikeQt)
{
    struct Case {
        std::map<std::string, std::string> variables;
        std::vector<std::string> expected;
    };
    // Precedence in these cases: LC_ALL over LC_MESSAGES over LANG. A LANGUAGE list is used even
    // when LANG is C. Empty values count as unset. With nothing set, the result is "C".
    const Case cases[] = {
        {{{"LANG", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {"en_US.UTF-8"}},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, {"ja", "en"}},
        // As Qt reads it: an empty entry stands for the locale of messages.
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "::fr::"}}, {"ja_JP.UTF-8", "fr"}},
        {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, {"ja"}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", ""}, {"LC_ALL", ""}}, {"ja_JP.UTF-8"}},
        {{}, {"C"}},
    };
    for (const Case& c : cases) {
        LocaleVariables set(c.variables);
        // Every case expects at least one entry, so front() is valid here.
        EXPECT_EQ(texts::UiLanguagesFromEnvironment(), c.expected) << c.expected.front();
    }
}

TEST(InterfaceLanguage, FormatFillsEachPlaceOnce)
{
    // Places are numbered from 1 and may appear in any order.
    EXPECT_EQ(texts::Format("%2 of %1", {"a", "b"}), "b of a");
    // An argument holding a place mark is not expanded again; a mark
    // without an argument and a lone % stay as they are.
    EXPECT_EQ(texts::Format("%1 %2", {"%2", "x"}), "%2 x");
    EXPECT_EQ(texts::Format("100% %3 %", {"a"}), "100% %3 %");
}

TEST(InterfaceLanguage, JapaneseTextsStayTheSource)
{
    // With the default language, these texts are the Japanese ones.
    EXPECT_EQ(CannotOpenText("/tmp/a"), "/tmp/a を開けません");
    EXPECT_EQ(EInOutError::TextFor(2), "ファイルが見つかりません");
    EXPECT_STREQ(ColumnCaption(clName), "ファイル名");
}

TEST_F(InEnglish, DigestAndCoreTextsAreEnglish)
{
    EXPECT_EQ(CannotOpenText("/tmp/a %1"), "Cannot open /tmp/a %1");
    EXPECT_EQ(EInOutError::TextFor(2), "File not found");
    EXPECT_EQ(EInOutError(101).what(), std::string("Disk full"));
    // A code with no text gives a generic text that includes the number.
    EXPECT_EQ(EInOutError::TextFor(9999), "I/O error (9999)");

    ComparisonResult matched;
    matched.matchSeen = true;
    EXPECT_EQ(VerdictText(matched, "a.bin"), "a.bin matches.");
    // A default ComparisonResult, with no match seen, reads as nothing compared.
    EXPECT_EQ(VerdictText(ComparisonResult{}, "a.bin"), "Nothing was compared.");
    // A pasted digest whose length does not fit the algorithm is rejected with both lengths. An
    // eight-digit paste is recognised as a CRC-32 length.
    EXPECT_EQ(ReadPastedDigest("ABCD", AlgorithmId::Sha256).message, "A SHA256 hash has 64 digits; the pasted one has 4");
    EXPECT_EQ(ReadPastedDigest("cbf43926", AlgorithmId::Sha256).message, "This looks like a CRC-32 digest (a SHA256 hash has 64 digits)");
}

TEST_F(InEnglish, HtmlCaptionsFollowTheLanguageFormatWordsStay)
{
    std::vector<FileRow> rows(1);
    rows[0].name = "a.txt";
    rows[0].hash = "00000000";
    rows[0].size = "0";
    const std::string html = ListAsHtml(rows, ListColumns());
    EXPECT_NE(html.find("File name"), std::string::npos);
    EXPECT_NE(html.find("Size"), std::string::npos);
    EXPECT_EQ(html.find("ファイル名"), std::string::npos);
    // The check cell's "False" is the same in every language, unlike the column captions.
    EXPECT_NE(html.find("False"), std::string::npos);  // the check cell's fixed word
}

}  // namespace
}  // namespace kelvash
