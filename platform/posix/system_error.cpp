#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace kelvash::platform {

namespace {

// strerror_r comes in two forms; either gives its text here.
[[maybe_unused]] const char* Described(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* Described(const char* result, const char*) { return result; }

}  // namespace

int TableCodeOf(int err)
{
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR:  // a name on the way is a file, not a folder
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;  // a folder opened as a file is refused so
    case ENOSPC:
    case EDQUOT: return 101;
    default: return 0;
    }
}

int OutOfMemoryError() { return ENOMEM; }
int InputOutputError() { return EIO; }

int NotAFolderError() { return ENOTDIR; }

int MissingPathError() { return ENOENT; }

bool IsMissingPathError(int err) { return err == ENOENT || err == ENOTDIR; }

std::string SystemErrorDescription(int err)
{
    char buffer[256] = {};
    const char* text = Described(::strerror_r(err, buffer, sizeof buffer), buffer);
    return text && *text ? text : "error " + std::to_string(err);
}

}  // namespace kelvash::platform
