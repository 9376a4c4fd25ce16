// kelvash-cli: file digests for scripts and terminals, on the same core as
// the window. The work is in the modes; this reads the command line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/modes.h"
#include "cli/options.h"
#include "platform/console.h"
#include "platform/whole_file.h"
#include "translations/translate.h"

namespace {

// The message for running out of memory, made while there is memory.
std::string outOfMemory = "kelvash-cli: メモリが足りません\n";

[[noreturn]] void OutOfMemory()
{
    std::fflush(stdout);
    std::fputs(outOfMemory.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// An exception no one caught, on any thread: running out of memory gets its
// message and status 1 instead of an abort.
[[noreturn]] void OnTerminate()
{
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            OutOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
}

namespace {

int Run(int argc, char** argv)
{
    using namespace kelvash::cli;
    // Bytes in and out as they are, LF line ends on every system, and the
    // arguments as UTF-8 (on Windows from the UTF-16 command line).
    kelvash::platform::UseBinaryStandardStreams();
    // Ctrl+C or a kill during the save of -o leaves no temporary file.
    kelvash::platform::RemoveUnfinishedFileOnTermination();
    std::vector<std::string> arguments = kelvash::platform::CommandLineArguments(argc, argv);
    std::vector<char*> words{argc > 0 ? argv[0] : const_cast<char*>("kelvash-cli")};
    for (std::string& a : arguments) words.push_back(a.data());
    words.push_back(nullptr);
    // The language of the messages follows the locale, as in the window.
    kelvash::texts::SetLanguage(kelvash::texts::LanguageFor(kelvash::texts::UiLanguagesFromEnvironment()));
    outOfMemory = std::string("kelvash-cli: ") + kelvash::texts::Translate("cli", "メモリが足りません") + "\n";
    std::set_terminate(OnTerminate);
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(words.size() - 1), words.data());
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

}  // namespace
