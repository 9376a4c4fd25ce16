// Opening a path of any length. The system refuses a path of PATH_MAX
// bytes or more (ENAMETOOLONG) although a tree can be far deeper; such a
// path is opened from folder to folder with openat, each step shorter
// than the limit, which resolves exactly as the whole path would.
#pragma once

#include <string>

#include <sys/stat.h>

namespace kelvash::posix {

// open(path, flags) for any length of path; -1 with errno set on failure.
// O_CREAT is not supported (no mode is passed).
int OpenAnyPath(const std::string& path, int flags);

// stat(path) for any length of path (links followed); 0, or -1 with errno.
int StatAnyPath(const std::string& path, struct stat& st);

}  // namespace kelvash::posix
