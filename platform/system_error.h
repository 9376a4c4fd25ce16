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

// The code of a path that is not there (ENOENT, ERROR_FILE_NOT_FOUND).
int MissingPathError();

// The codes of memory running out, and of a failure of the device itself.
int OutOfMemoryError();
int InputOutputError();

// The code of a name on the way that is no folder (ENOTDIR).
int NotAFolderError();

// Whether a code says that nothing is at a path: no such file, or a
// folder on the way missing or no folder.
bool IsMissingPathError(int systemError);

// The system's own description of an error code, safe on any thread.
std::string SystemErrorDescription(int systemError);

}  // namespace kelvash::platform
