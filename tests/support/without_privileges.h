// Tests run as root (CI does) cannot make a file or folder unreadable with
// chmod. This drops the calling thread's effective user and group to nobody
// for the object's life (raw system calls change one thread only, where the
// library's wrappers change every thread) and takes them back after; the
// saved ids stay root, so the way back is open. A test that is not root
// changes nothing. Files the test reads meanwhile must be open to others.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace kelvash::testing {

class WithoutPrivileges {
public:
    WithoutPrivileges()
    {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_setresgid, -1, kNobody, -1) != 0 || ::syscall(SYS_setresuid, -1, kNobody, -1) != 0) {
            Restore();
            throw std::runtime_error("cannot give up root for the test");
        }
        dropped_ = true;
    }
    ~WithoutPrivileges()
    {
        if (dropped_) Restore();
    }
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;

private:
    static constexpr long kNobody = 65534;
    void Restore()
    {
        // Back to root first: only root may set the group again.
        ::syscall(SYS_setresuid, -1, 0, -1);
        ::syscall(SYS_setresgid, -1, 0, -1);
        dropped_ = false;
    }
    bool dropped_ = false;
};

}  // namespace kelvash::testing
