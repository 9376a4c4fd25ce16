/*
 * Tells any registered read watch of the path before opening it, so the watch sees failed opens
 * too.
 */
#include "digest/io/open_file.h"

#include "digest/io/read_watch.h"

namespace kelvash {

platform::FileHandle OpenRegularFileForReading(const std::string& path, uint64_t* size, bool* sparse,
                                               uint64_t* device)
{
    TellReadWatch(path);
    return platform::OpenFileForReading(path, size, sparse, device);
}

}  // namespace kelvash
