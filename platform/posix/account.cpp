/*
 * Looks up the current user's passwd entry with the reentrant call and takes the full name from
 * its GECOS field.
 */
#include "platform/posix/account.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kelvash::posix {

std::string FullNameFromGecos(std::string_view gecos)
{
    return std::string(gecos.substr(0, gecos.find(',')));
}

std::string CurrentUserFullName()
{
    std::vector<char> buf(16384);
    for (;;) {
        passwd pw{};
        passwd* found = nullptr;
        const int err = ::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found);
        // ERANGE means the entry did not fit, so the buffer grows fourfold: 16 KiB, 64 KiB, 256
        // KiB, 1 MiB. A further ERANGE at 1 MiB gives "".
        if (err == ERANGE && buf.size() < (1u << 20)) {
            buf.resize(buf.size() * 4);
            continue;
        }
        if (err != 0 || !found || !found->pw_gecos) return {};
        return FullNameFromGecos(found->pw_gecos);
    }
}

}  // namespace kelvash::posix
