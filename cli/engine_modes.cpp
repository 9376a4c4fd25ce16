// --version and --selftest: the engines this processor runs.
#include <string>

#include "cli/console.h"
#include "cli/modes.h"

#include "core/engine_self_test.h"
#include "core/program_version.h"
#include "digest/engines_in_use.h"
#include "digest/cpu_features.h"
#include "digest/crc32.h"
#include "digest/file_digest.h"
#include "translations/translate.h"

namespace kelvash::cli {

int PrintVersion(const Options& o)
{
    // The version line, then one line per engine in use, then the CPU flags.
    std::string text = std::string(kVersionLine) + "\n";
    for (const EngineInUse& e : EnginesInUse()) text += e.algorithm + ": " + std::string(e.implementation) + "\n";
    text += "CPU: " + cpu::FlagsText() + "\n";
    Output out(o.outputFile);
    // The write result is not checked here; Finish still reports any failure and sets the exit
    // status.
    out.Write(text);
    return out.Finish() ? 0 : 1;
}

// One line per engine: "SHA256: portable OK, sha-ni OK", the second path
// left out when this processor has nothing faster.
int RunSelfTest(const Options& o)
{
    std::string text;
    bool allPassed = true;
    for (const EngineSelfTest& t : RunEngineSelfTests()) {
        auto verdict = [](bool passed) { return passed ? std::string(" OK") : std::string(" FAILED"); };
        text += t.algorithm + ": " + t.portable + verdict(t.portablePassed);
        // The second path is shown only when its name differs from the portable one; when it is
        // the same, only the portable path's result is printed.
        if (t.accelerated != t.portable) text += ", " + t.accelerated + verdict(t.acceleratedPassed);
        if (!t.pathsAgree) text += texts::Translate("cli", "、長いメッセージで二つの経路の結果が違います");
        text += '\n';
        // Any failed engine makes the whole run fail, but every engine is still tested and listed.
        allPassed = allPassed && t.Passed();
    }
    text += allPassed ? texts::Translate("cli", "すべての自己テストに合格しました。\n")
                      : texts::Translate("cli", "自己テストに失敗しました。\n");
    Output out(o.outputFile);
    out.Write(text);
    // Parsed as (Finish && allPassed) ? 0 : 1; Finish always runs first, so the text is written
    // even when a test failed.
    return out.Finish() && allPassed ? 0 : 1;
}

}  // namespace kelvash::cli
