#include "platform/disk_kind.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kelvash::platform {

namespace {

// cachestat(2), Linux 6.5 on; the C library has no wrapper for it yet.
#ifndef __NR_cachestat
#define __NR_cachestat 451
#endif
struct CachestatRange {
    uint64_t offset;
    uint64_t length;  // 0: to the end of the file
};
struct Cachestat {
    uint64_t cached;
    uint64_t dirty;
    uint64_t writeback;
    uint64_t evicted;
    uint64_t recentlyEvicted;
};

// The first byte of a small sysfs attribute file, or 0 when it cannot be read.
char FirstByteOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    ::close(fd);
    return got == 1 ? c : 0;
}

}  // namespace

bool IsRotatingDevice(uint64_t device, const std::string& sysfsRoot, const std::string&)
{
    const dev_t dev = static_cast<dev_t>(device);
    const std::string entry =
        sysfsRoot + "/dev/block/" + std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    // The entry is a link into the device tree; a partition's parent folder
    // is its disk, which holds the queue.
    for (const char* queue : {"/queue/rotational", "/../queue/rotational"}) {
        const char c = FirstByteOf(entry + queue);
        if (c != 0) return c == '1';
    }
    return false;
}

bool WhollyInPageCache(const std::string& path, uint64_t size)
{
    if (size == 0) return true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool cached = WhollyInPageCache(fd, size);
    ::close(fd);
    return cached;
}

bool WhollyInPageCache(FileHandle file, uint64_t size)
{
    if (size == 0) return true;
    CachestatRange range{0, 0};
    Cachestat stat{};
    if (::syscall(__NR_cachestat, static_cast<int>(file), &range, &stat, 0) != 0) return false;
    const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    return stat.cached >= (size + page - 1) / page;
}

}  // namespace kelvash::platform
