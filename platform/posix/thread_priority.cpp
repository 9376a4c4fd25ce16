/*
 * Lowers the calling thread's priority by raising its nice value steps above the current one.
 */
#include "platform/thread_priority.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace kelvash::platform {

void RunNicer(int steps)
{
    const id_t self = static_cast<id_t>(::gettid());
    // getpriority may return -1 as a valid value, so only errno shows failure.
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0) ::setpriority(PRIO_PROCESS, self, now + steps);
}

}  // namespace kelvash::platform
