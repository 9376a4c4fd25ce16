/*
 * Reads the window program's command line in two independent walks. ActionOf looks only for --help
 * or --version. ReadArguments separates names from --check files, and NamesOf and CheckFileOf each
 * pass it a callback that discards the other kind. StartNamesOf makes both kinds absolute.
 * PrintAndEnd writes the help or version text and turns the write's result into an exit status.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "core/program_version.h"
#include "platform/file_system.h"
#include "translations/translate.h"

namespace kelvash::app {

StartAction ActionOf(int argc, const char* const* argv)
{
    // Starts at 1 to skip the program's own name. An option after "--" is never seen.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--help") return StartAction::PrintHelp;
        if (a == "--version") return StartAction::PrintVersion;
    }
    return StartAction::OpenWindow;
}

namespace {

constexpr std::string_view kCheck = "--check";

// Walks the arguments: each name, and each --check's file, in turn.
template <class Name, class Check>
void ReadArguments(int argc, const char* const* argv, Name&& name, Check&& check)
{
    bool endSeen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Only the first "--" ends the options; a later "--" is taken as a name.
        if (!endSeen && a == "--") {
            endSeen = true;
        } else if (!endSeen && a == kCheck) {
            // A --check at the end has no file: there is nothing to check.
            if (i + 1 < argc) check(std::string(argv[++i]));
        } else if (!endSeen && a.size() > kCheck.size() && a.substr(0, kCheck.size() + 1) == "--check=") {
            check(std::string(a.substr(kCheck.size() + 1)));
        } else {
            // Every other argument, including each one after "--", is a name.
            name(std::string(a));
        }
    }
}

}  // namespace

std::vector<std::string> NamesOf(int argc, const char* const* argv)
{
    std::vector<std::string> names;
    ReadArguments(argc, argv, [&](std::string n) { names.push_back(std::move(n)); }, [](const std::string&) {});
    return names;
}

std::string CheckFileOf(int argc, const char* const* argv)
{
    std::string file;
    // Each --check overwrites file, so the last one counts.
    ReadArguments(argc, argv, [](const std::string&) {}, [&](std::string f) { file = std::move(f); });
    return file;
}

StartNames StartNamesOf(int argc, const char* const* argv)
{
    StartNames start{NamesOf(argc, argv), CheckFileOf(argc, argv)};
    for (std::string& name : start.names) name = platform::AbsolutePath(name);
    start.checkFile = platform::AbsolutePath(start.checkFile);
    return start;
}

std::string UsageText()
{
    return texts::Translate("app",
                            "使い方: kelvash [Qt のオプション]... [ファイル|フォルダー]...\n"
                            "ファイルとそのハッシュ値をウィンドウの一覧に表示します。"
                            "フォルダーはその下のすべてのファイルを表します。\n"
                            "\n"
                            "  --check ファイル  チェックサムファイルに書かれたファイルを一覧にして検証します\n"
                            "  --help     この説明を表示して終了します\n"
                            "  --version  バージョンを表示して終了します\n"
                            "  --         これより後の引数をすべて名前として扱います\n");
}

int PrintAndEnd(StartAction action)
{
    // --version prints the version line; any other action prints the usage text.
    const std::string text =
        action == StartAction::PrintVersion ? std::string(kVersionLine) + "\n" : UsageText();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The exit status is 0 only when the whole text was written and the flush succeeded.
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kelvash::app
