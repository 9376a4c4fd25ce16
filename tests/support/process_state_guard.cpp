// Fails a test that leaves the process changed for the tests after it: the
// portable switch, the interface language, the working folder, the file
// creation mask or the environment. ctest runs each test of a Linux build in
// a process of its own, which hides such a leak; the Windows build runs a
// whole test program in one process, where it makes later tests lie.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "digest/cpu_features.h"
#include "translations/translate.h"

#ifdef _WIN32
#define KELVASH_ENVIRONMENT _environ
#else
extern char** environ;
#define KELVASH_ENVIRONMENT environ
#endif

namespace {

struct ProcessState {
    bool portable = false;
    kelvash::texts::Language language{};
    std::string folder;
    unsigned mask = 0;
    std::vector<std::string> environment;

    static ProcessState Now()
    {
        ProcessState s;
        s.portable = kelvash::cpu::PortableForced();
        s.language = kelvash::texts::CurrentLanguage();
        std::error_code ec;
        s.folder = std::filesystem::current_path(ec).string();
#ifndef _WIN32
        const mode_t mask = ::umask(0);
        ::umask(mask);
        s.mask = static_cast<unsigned>(mask);
#endif
        for (char** e = KELVASH_ENVIRONMENT; e && *e; ++e) s.environment.emplace_back(*e);
        std::sort(s.environment.begin(), s.environment.end());
        return s;
    }
};

// What differs between two states, one line each.
std::string Differences(const ProcessState& before, const ProcessState& after)
{
    std::string out;
    if (before.portable != after.portable) out += "  the portable switch is left " + std::string(after.portable ? "on" : "off") + "\n";
    if (before.language != after.language) out += "  the interface language is left changed\n";
    if (before.folder != after.folder) out += "  the working folder is left at " + after.folder + "\n";
    if (before.mask != after.mask) out += "  the file creation mask is left at " + std::to_string(after.mask) + "\n";
    std::vector<std::string> gone, added;
    std::set_difference(before.environment.begin(), before.environment.end(), after.environment.begin(),
                        after.environment.end(), std::back_inserter(gone));
    std::set_difference(after.environment.begin(), after.environment.end(), before.environment.begin(),
                        before.environment.end(), std::back_inserter(added));
    for (const std::string& v : gone) out += "  environment: " + v + " is gone or changed\n";
    for (const std::string& v : added) out += "  environment: " + v + " is new or changed\n";
    return out;
}

class ProcessStateGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before_ = ProcessState::Now(); }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        const std::string changed = Differences(before_, ProcessState::Now());
        if (changed.empty()) return;
        // A failure recorded here is the test's own: it is still the current
        // test, and this listener, appended last, hears of its end before
        // the printer does.
        ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                      << " left the process changed for the tests after it:\n"
                      << changed;
    }

    ProcessState before_;
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateGuard);
    return true;
}();

}  // namespace
