// The system's error codes (errno on POSIX, Win32 codes on Windows) as the
// I/O error's messages need them.
#pragma once

#include <string>

namespace kelvash::platform {

// The message code a system error stands for where the two mean the same
// (2 no such file, 3 bad path, 4 too many open files, 5 access denied, also
// for a folder opened as a file, 101 disk full); 0 for any other. On
// Windows the codes 2 to 5 are the Win32 codes themselves.
int TableCodeOf(int systemError);

// The system's own description of an error code, safe on any thread.
std::string SystemErrorDescription(int systemError);

}  // namespace kelvash::platform
