// kelvash-cli: file digests for scripts and terminals, on the same core as
// the window. The work is in the modes; this reads the command line.
#include <cstdio>

#include "cli/console.h"
#include "cli/modes.h"
#include "cli/options.h"
#include "translations/translate.h"

int main(int argc, char** argv)
{
    using namespace kelvash::cli;
    // The language of the messages follows the locale, as in the window.
    kelvash::texts::SetLanguage(kelvash::texts::LanguageFor(kelvash::texts::UiLanguagesFromEnvironment()));
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        Complain(parsed.error);
        std::fputs(kelvash::texts::Translate("cli",
                                             "使い方: kelvash-cli [オプション]... [パス]...\n"
                                             "詳しくは 'kelvash-cli --help' を実行してください。\n"),
                   stderr);
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        Output out(o.outputFile);
        out.Write(HelpText());
        return out.Finish() ? 0 : 1;
    }
    if (o.version) return PrintVersion(o);
    if (o.selfTest) return RunSelfTest(o);
    if (o.check) return RunCheck(o);
    if (!o.compareFile.empty()) return RunCompare(o);
    return RunDigests(o);
}
