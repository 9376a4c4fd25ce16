#include "digest/io/file_holes.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvash {

bool StretchAt(int fd, uint64_t offset, FileStretch& stretch)
{
    const off_t at = static_cast<off_t>(offset);
    const off_t hole = ::lseek(fd, at, SEEK_HOLE);
    if (hole < 0) return false;
    if (hole > at) {
        stretch = {false, static_cast<uint64_t>(hole)};
        return true;
    }
    const off_t data = ::lseek(fd, at, SEEK_DATA);
    if (data > at) {
        stretch = {true, static_cast<uint64_t>(data)};
        return true;
    }
    // No data after offset: the hole runs to the end of the file.
    struct stat st {};
    if (data < 0 && errno == ENXIO && ::fstat(fd, &st) == 0 && st.st_size > at) {
        stretch = {true, static_cast<uint64_t>(st.st_size)};
        return true;
    }
    return false;
}

}  // namespace kelvash
