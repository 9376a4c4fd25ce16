// DigestJobsInOrder through a DigestCache: a job whose every digest the
// cache holds for the file as it is now is answered from the cache and
// never reaches the threads that read; the others are read as usual, and
// what they give is kept when the file was read to its end.
#pragma once

#include <cstdint>
#include <span>

#include "core/digest_cache.h"
#include "core/parallel_digest.h"

namespace kelvash {

// A file modified less than this long before its identity is taken is
// read and not kept: the times of some file systems move by two seconds,
// and a second write within one step of the clock would not show.
inline constexpr int64_t kSettleSeconds = 3;

// As DigestJobsInOrder (outcomes in list order, deliver's false ends the
// run, options.control's stop too). Each file's identity is taken once,
// before anything is read: a file changed after that is kept under the
// identity it had, which it no longer has, so it is read again next time.
// Where the cache may know a digest, the identity is taken from the file
// opened for reading (nothing read), so a file that became unreadable is
// read and its error told, never shown with an old digest. A file given
// from the cache has the outcome a read gives: its size as found now, the
// digests, no error; options.knownBytes (if given) counts its bytes.
void DigestJobsThroughCache(std::span<const FileJob> jobs, DigestCache& cache, const DeliverDigest& deliver,
                            const ParallelDigestOptions& options = {});

}  // namespace kelvash
