// kelvash-cli: file digests for scripts and terminals, on the same core as
// the window. The work is in the modes; this reads the command line.
#include <cstdio>

#include "cli/console.h"
#include "cli/modes.h"
#include "cli/options.h"

int main(int argc, char** argv)
{
    using namespace kelvash::cli;
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        Complain(parsed.error);
        std::fputs("Usage: kelvash-cli [OPTION]... [PATH]...\n"
                   "Try 'kelvash-cli --help' for more information.\n",
                   stderr);
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        Output out(o.outputFile);
        out.Write(kHelpText);
        return out.Finish() ? 0 : 1;
    }
    if (o.version) return PrintVersion(o);
    if (o.selfTest) return RunSelfTest(o);
    if (o.check) return RunCheck(o);
    if (!o.compareFile.empty()) return RunCompare(o);
    return RunDigests(o);
}
