/*
 * Any positive steps drop the calling thread to below-normal priority; others leave it.
 */
#include "platform/thread_priority.h"

#include <windows.h>

namespace kelvash::platform {

void RunNicer(int steps)
{
    if (steps > 0) ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace kelvash::platform
