// The files a list of names stands for, as jobs for the digest loop.
#pragma once

#include <string>
#include <vector>

#include "core/input_jobs.h"

namespace kelvash::cli {

// A folder gives every file below it in the window's order, "-" (or no
// name at all) standard input, any other name itself (a missing one too:
// reading it tells why it cannot be read). With streams, a pipe or device
// is read to its end, as sha256sum reads it; without, it is refused as the
// window refuses it. The root folder is refused with a message and status
// set to 1.
std::vector<InputJob> JobsForNames(const std::vector<std::string>& names, AlgorithmId algorithm, int& status,
                                   bool streams = false);

}  // namespace kelvash::cli
