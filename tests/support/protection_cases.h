// Whether a save may replace a file, by the file's own permission bits: as
// the user the tests run as (root keeps root's rights) and, when that is
// root, as nobody, on a file that belongs to the test. POSIX only.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/without_privileges.h"

namespace kelvash::testing {

struct ProtectionCase {
    mode_t mode;
    bool asNobody;
    bool refused;  // a shell redirection would refuse it

    std::string What() const
    {
        const char digits[] = {char('0' + ((mode >> 6) & 7)), char('0' + ((mode >> 3) & 7)), char('0' + (mode & 7)), 0};
        return std::string("mode ") + digits + (asNobody ? " as nobody" : " as ourselves");
    }
};

// The cases this user can run: only root can become nobody.
inline std::vector<ProtectionCase> ProtectionCases()
{
    const bool root = ::geteuid() == 0;
    std::vector<ProtectionCase> cases = {
        {0644, false, false}, {0444, false, !root}, {0400, false, !root},
        {0666, true, false},  {0644, true, true},   {0444, true, true},
    };
    if (!root) std::erase_if(cases, [](const ProtectionCase& c) { return c.asNobody; });
    return cases;
}

// What run gives, run as nobody when asNobody (see WithoutPrivileges).
template <class Run>
auto RunAs(bool asNobody, Run run)
{
    std::optional<WithoutPrivileges> nobody;
    if (asNobody) nobody.emplace();
    return run();
}

}  // namespace kelvash::testing
