// Tests run as root (CI does) cannot make a file or folder unreadable with
// chmod. This makes the calling thread's real and effective user and group
// nobody for the object's life (raw system calls change one thread only,
// where the library's wrappers change every thread) and takes them back
// after; the saved ids stay root, so the way back is open. A program the
// thread starts meanwhile runs as nobody. The process is kept dumpable, so
// its /proc entries stay its own and a leak checker can still inspect it.
// A test that is not root changes nothing. Files the test reads meanwhile
// must be open to others.
#pragma once

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace kelvash::testing {

class WithoutPrivileges {
public:
    WithoutPrivileges()
    {
        if (::geteuid() != 0) return;
        dropped_ = true;
        if (::syscall(SYS_setresgid, kNobody, kNobody, 0) != 0 ||
            ::syscall(SYS_setresuid, kNobody, kNobody, 0) != 0) {
            Restore();
            throw std::runtime_error("cannot give up root for the test");
        }
        ::prctl(PR_SET_DUMPABLE, 1);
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
        ::syscall(SYS_setresuid, 0, 0, 0);
        ::syscall(SYS_setresgid, 0, 0, 0);
        // Changing the ids made the process undumpable.
        ::prctl(PR_SET_DUMPABLE, 1);
        dropped_ = false;
    }
    bool dropped_ = false;
};

}  // namespace kelvash::testing
