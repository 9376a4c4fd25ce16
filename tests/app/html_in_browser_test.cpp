// The HTML export as a browser reads it: headless Chromium loads the file
// the window wrote and dumps the document it built.
#include <QUrl>
#include <cstdio>

#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

// The DOM Chromium built from url, serialized; "" when it did not run.
std::string DumpDom(const std::string& url, const std::string& profile)
{
    // Chromium's own time limit is bounded by timeout, so a browser that hangs ends the test after
    // 180 seconds instead of blocking it. The profile and the URL are put in single quotes for the
    // shell. Stderr is dropped, so the pipe carries only the serialized DOM that --dump-dom
    // prints.
    const std::string command =
        "timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync --user-data-dir='" +
        profile + "' --dump-dom '" + url + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // When popen fails, the empty result makes the "<table" assertion fail and print an empty
    // dump.
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    // Reads until fread gives 0, which is at end of stream or on error, so output of any length is
    // kept whole.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    ::pclose(pipe);
    return out;
}

size_t Count(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    // The search goes on from at + 1, not from the end of the match, so overlapping pieces each
    // count: Count("aaa", "aa") is 2.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

using HtmlInBrowserTest = WindowTest;

TEST_F(HtmlInBrowserTest, RowsJapaneseNamesAndHostileNamesArriveAsText)
{
    // The test is skipped only when the shell finds no chromium on PATH, because command -v then
    // exits non-zero.
    if (std::system("command -v chromium >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "chromium is not installed (Debian package chromium, see scripts/setup.sh): "
                        "the exported HTML is not opened in a browser";
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D.txt";
    // The literal "&amp;" in this name must come out of the browser as text, so its ampersand is
    // escaped once more in the dump.
    const std::string hostile = "<img src=x onerror=\"document.title='pwned'\">&amp;.txt";
    const std::string script = "<script>document.title='pwned'<.txt";
    Open({Write("readme.txt", "abc"), Write(japanese, "x"), Write(hostile, "y"),
                                 Write(script, "z")});
    Show();
    ASSERT_EQ(Listed().RowCount(), 4);
    const std::string html = Path("list.html");
    dialogs_.saveAnswers.push_back(html);
    ChooseMenuItem(QStringLiteral("リストをHTML形式で保存 (&S)"));
    ASSERT_TRUE(dialogs_.shown.empty());

    // A profile directory inside the test's own folder keeps Chromium from reading or writing the
    // user's profile.
    std::filesystem::create_directories(Path("profile"));
    const std::string dom = DumpDom(QUrl::fromLocalFile(QString::fromStdString(html)).toEncoded().toStdString(),
                                    Path("profile"));
    ASSERT_NE(dom.find("<table"), std::string::npos) << "no table in what Chromium gave:\n" << dom;
    EXPECT_EQ(Count(dom, "<tr>"), 5u) << "the header row and one row per file";
    // The readme.txt row's digest: the CRC-32 of "abc".
    EXPECT_NE(dom.find("352441C2"), std::string::npos);
    EXPECT_NE(dom.find(japanese), std::string::npos) << "the Japanese name intact";
    EXPECT_NE(dom.find("&lt;img src=x onerror=\"document.title='pwned'\"&gt;&amp;amp;.txt"), std::string::npos);
    EXPECT_NE(dom.find("&lt;script&gt;document.title='pwned'&lt;.txt"), std::string::npos);
    // Any name that had turned into an element would appear here with a raw "<", since the escaped
    // forms all begin with "&lt;".
    EXPECT_EQ(dom.find("<img"), std::string::npos) << "a name became markup";
    EXPECT_EQ(dom.find("<script"), std::string::npos) << "a name became a script";
    EXPECT_EQ(dom.find("<title>pwned"), std::string::npos);
}

}  // namespace
}  // namespace kelvash::test
