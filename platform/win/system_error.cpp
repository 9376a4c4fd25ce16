/*
 * Maps Windows error codes onto the program's portable error values and turns a code into a
 * readable one-line message.
 */
#include "platform/system_error.h"

#include <windows.h>

#include "platform/win/wide_text.h"

namespace kelvash::platform {

// The four codes listed first pass through; the name and path errors fold into
// ERROR_PATH_NOT_FOUND, both disk-full codes into 101, and every other code into 0.
int TableCodeOf(int error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED: return error;  // the codes the messages are numbered by
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return ERROR_PATH_NOT_FOUND;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return 101;
    default: return 0;
    }
}

int OutOfMemoryError() { return ERROR_NOT_ENOUGH_MEMORY; }
int InputOutputError() { return ERROR_IO_DEVICE; }

int NotAFolderError() { return ERROR_PATH_NOT_FOUND; }

int MissingPathError() { return ERROR_FILE_NOT_FOUND; }

bool IsMissingPathError(int error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY;
}

std::string SystemErrorDescription(int error)
{
    wchar_t* text = nullptr;
    // The system allocates the text, freed below with LocalFree; MAX_WIDTH_MASK drops the
    // message's own line breaks so it stays on one line.
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                     nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0,
                                     nullptr);
    std::string out = n && text ? win::Utf8(std::wstring_view(text, n)) : std::string();
    if (text) ::LocalFree(text);
    // Without the full stop and blanks FormatMessage ends with.
    while (!out.empty() && (out.back() == ' ' || out.back() == '.' || out.back() == '\r' || out.back() == '\n'))
        out.pop_back();
    // A code the system has no text for, say 12345, gives "error 12345".
    return out.empty() ? "error " + std::to_string(error) : out;
}

}  // namespace kelvash::platform
