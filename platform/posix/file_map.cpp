/*
 * Maps file ranges read-only with mmap, so readers share the page cache's pages. Read-ahead and
 * prefetch hints go through madvise, and the page size is the offset granularity.
 */
#include "platform/file_map.h"

#include <sys/mman.h>
#include <unistd.h>

namespace kelvash::platform {

size_t MapGranularity() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

const uint8_t* MapFileRange(FileHandle file, uint64_t offset, size_t length, bool populate)
{
    // mmap refuses a zero length, so an empty range gives nullptr at once and the caller reads
    // instead.
    if (length == 0) return nullptr;
    // MAP_SHARED maps the page cache's own pages; MAP_POPULATE has the kernel fault them in during
    // the call.
    void* at = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | (populate ? MAP_POPULATE : 0), static_cast<int>(file),
                      static_cast<off_t>(offset));
    return at == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(at);
}

void UnmapFileRange(const uint8_t* at, size_t length)
{
    if (at) ::munmap(const_cast<uint8_t*>(at), length);
}

void AdviseMappedSequential(const uint8_t* at, size_t length)
{
    void* p = const_cast<uint8_t*>(at);
    ::madvise(p, length, MADV_SEQUENTIAL);
    ::madvise(p, length, MADV_WILLNEED);
}

bool PopulateMapped(const uint8_t* at, size_t length)
{
#if defined(MADV_POPULATE_READ)
    // Where the headers lack MADV_POPULATE_READ, or the kernel refuses it, false comes back and
    // pages fault in as read.
    return ::madvise(const_cast<uint8_t*>(at), length, MADV_POPULATE_READ) == 0;
#else
    (void)at;
    (void)length;
    return false;
#endif
}

}  // namespace kelvash::platform
