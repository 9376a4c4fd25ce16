// Reads of a mapped file that survive the file being cut short: past its
// new end the pages are gone and a read faults (SIGBUS), which would kill
// the program. A thread marks the range it maps as its mapped window and
// runs the reads under GuardMappedReads; a fault in the window returns
// there (false) instead. A fault anywhere else goes to whatever handled
// SIGBUS before. Windows maps nothing (platform/file_map.h): there the
// reads run as they are.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef _WIN32
#include <csetjmp>
#endif

namespace kelvash::platform {

// The calling thread's mapped window (at null: none).
void SetMappedWindow(const uint8_t* at, size_t length);
bool HasMappedWindow();
// The calling thread's window, for a thread that reads it on this one's
// behalf: that thread marks it as its own and reads under its own guard.
void GetMappedWindow(const uint8_t*& at, size_t& length);

// Ends the calling thread's innermost GuardMappedReads as a fault in its
// window would: for reads that learnt of the cut elsewhere (a helper
// thread's guard) and have let go of what they held first.
[[noreturn]] void CutMappedReads();

#ifdef _WIN32
template <typename F>
bool GuardMappedReads(F&& reads)
{
    reads();
    return true;
}
#else
// Installs the handler (once per process); gives the calling thread's
// recovery point before, after setting it to jump.
sigjmp_buf* SwapRecoveryPoint(sigjmp_buf* jump);

// Runs reads; false when they faulted in the thread's mapped window and
// were cut off there. What reads was doing is left half done: it must
// keep nothing that needs its destructor (the engines keep plain words).
template <typename F>
bool GuardMappedReads(F&& reads)
{
    sigjmp_buf jump;
    sigjmp_buf* const outer = SwapRecoveryPoint(&jump);
    if (sigsetjmp(jump, 1) != 0) {
        SwapRecoveryPoint(outer);
        return false;
    }
    reads();
    SwapRecoveryPoint(outer);
    return true;
}
#endif

}  // namespace kelvash::platform
