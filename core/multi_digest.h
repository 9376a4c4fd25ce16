// Several digests of one file from one read: the file's bytes go to every
// algorithm's engine as they come, so nine digests cost one read and the
// engines' own work, not nine reads.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "digest/algorithms.h"
#include "digest/file_digest.h"

namespace kelvash {

// The digest of the file at path for each of ids (distinct), in their
// order, each what engines.FileDigest gives for it alone, read once with
// the engines' control and gate. A file that cannot be opened or read
// fails alike for all (openFailed or readFailed, CRC-32 too: it is not
// read by the CRC-32 reader here, which would raise instead).
std::vector<DigestResult> MultiDigest(DigestEngines& engines, const std::string& path,
                                      std::span<const AlgorithmId> ids);

}  // namespace kelvash
