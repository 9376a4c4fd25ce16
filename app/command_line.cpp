#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "core/program_version.h"
#include "translations/translate.h"

namespace kelvash::app {

StartAction ActionOf(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--help") return StartAction::PrintHelp;
        if (a == "--version") return StartAction::PrintVersion;
    }
    return StartAction::OpenWindow;
}

std::vector<std::string> NamesOf(int argc, const char* const* argv)
{
    std::vector<std::string> names;
    bool endSeen = false;
    for (int i = 1; i < argc; ++i) {
        if (!endSeen && std::string_view(argv[i]) == "--") {
            endSeen = true;
            continue;
        }
        names.emplace_back(argv[i]);
    }
    return names;
}

std::string UsageText()
{
    return texts::Translate("app",
                            "使い方: kelvash [Qt のオプション]... [ファイル|フォルダー]...\n"
                            "ファイルとそのハッシュ値をウィンドウの一覧に表示します。"
                            "フォルダーはその下のすべてのファイルを表します。\n"
                            "\n"
                            "  --help     この説明を表示して終了します\n"
                            "  --version  バージョンを表示して終了します\n"
                            "  --         これより後の引数をすべて名前として扱います\n");
}

int PrintAndEnd(StartAction action)
{
    const std::string text =
        action == StartAction::PrintVersion ? std::string(kVersionLine) + "\n" : UsageText();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kelvash::app
