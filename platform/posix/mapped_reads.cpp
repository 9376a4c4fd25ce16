/*
 * Each thread holds its mapped window and the recovery point of its innermost guard. One
 * process-wide SIGBUS handler jumps back to that point when the faulting address lies in the
 * window. Other bus errors go on to the handler installed before.
 */
#include "platform/mapped_reads.h"

#include <cstdlib>
#include <mutex>
#include <signal.h>

namespace kelvash::platform {

namespace {

// The window is [begin, end); both are null when the thread has none.
thread_local const uint8_t* tWindowBegin = nullptr;
thread_local const uint8_t* tWindowEnd = nullptr;
thread_local sigjmp_buf* tRecovery = nullptr;

// The SIGBUS disposition found at install time, used for faults outside any window.
struct sigaction gPrevious {};

void OnBusError(int sig, siginfo_t* info, void* context)
{
    const auto* at = static_cast<const uint8_t*>(info->si_addr);
    // A memory fault's SIGBUS arrives on the faulting thread, so the thread_local values are that
    // thread's own window and guard.
    if (tRecovery && at >= tWindowBegin && at < tWindowEnd) siglongjmp(*tRecovery, 1);
    // Not ours: as it would have gone without us.
    if (gPrevious.sa_flags & SA_SIGINFO) {
        // A previous SA_SIGINFO handler gets the same three arguments; SIG_DFL and SIG_IGN fall
        // through to the default below.
        if (gPrevious.sa_sigaction) return gPrevious.sa_sigaction(sig, info, context);
    } else if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
        return gPrevious.sa_handler(sig);
    }
    // The default: the faulting read runs again and ends the program.
    ::signal(sig, SIG_DFL);
}

void InstallOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        // SA_SIGINFO supplies si_addr, the faulting address the window test needs.
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &gPrevious);
    });
}

}  // namespace

void SetMappedWindow(const uint8_t* at, size_t length)
{
    tWindowBegin = at;
    tWindowEnd = at ? at + length : nullptr;
}

bool HasMappedWindow() { return tWindowBegin != nullptr; }

void GetMappedWindow(const uint8_t*& at, size_t& length)
{
    at = tWindowBegin;
    // With no window both ends are null, giving length 0.
    length = static_cast<size_t>(tWindowEnd - tWindowBegin);
}

void CutMappedReads()
{
    // Outside every guard there is nothing to return to.
    if (!tRecovery) std::abort();
    siglongjmp(*tRecovery, 1);
}

sigjmp_buf* SwapRecoveryPoint(sigjmp_buf* jump)
{
    // Only setting a recovery point installs the handler; restoring a null outer point at guard
    // exit never does.
    if (jump) InstallOnce();
    sigjmp_buf* const before = tRecovery;
    tRecovery = jump;
    return before;
}

}  // namespace kelvash::platform
