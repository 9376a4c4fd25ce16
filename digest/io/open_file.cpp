#include "digest/io/open_file.h"

namespace kelvash {

platform::FileHandle OpenRegularFileForReading(const std::string& path, uint64_t* size)
{
    return platform::OpenFileForReading(path, size);
}

}  // namespace kelvash
