// The files and folders of a drop (text/uri-list), as the file system's bytes.
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace kelvash::qt {

// The local paths of the drop, in its order; URLs of other schemes or other
// hosts are left out. The bytes come from the URL's percent-encoding, so a
// name that is not valid UTF-8 arrives as it is on the disk.
std::vector<std::string> LocalPathsOf(const QMimeData& data);

}  // namespace kelvash::qt
