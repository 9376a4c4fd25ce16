#include "core/cached_digest.h"

#include <optional>
#include <vector>

#include "platform/file_identity.h"

namespace kelvash {

namespace {

bool Whole(const DigestResult& r) { return r.hasRow && !r.openFailed && !r.readFailed && !r.text.empty(); }

DigestResult Known(AlgorithmId algorithm, std::string text)
{
    DigestResult r;
    r.hasRow = true;
    r.algorithm = algorithm;
    r.text = std::move(text);
    return r;
}

// The outcome of job from the cache, when it holds every digest of it.
std::optional<FileDigestOutcome> FromCache(const FileJob& job, const platform::FileIdentity& file,
                                           DigestCache& cache)
{
    FileDigestOutcome outcome;
    std::optional<std::string> text = cache.Find(file, job.algorithm);
    if (!text) return std::nullopt;
    outcome.result = Known(job.algorithm, std::move(*text));
    for (AlgorithmId more : job.more) {
        std::optional<std::string> t = cache.Find(file, more);
        if (!t) return std::nullopt;
        outcome.more.push_back(Known(more, std::move(*t)));
    }
    outcome.info.exists = true;
    outcome.info.size = file.size;
    return outcome;
}

bool AnyKept(const FileJob& job, const DigestCache& cache)
{
    if (cache.HasAny(job.algorithm)) return true;
    for (AlgorithmId more : job.more)
        if (cache.HasAny(more)) return true;
    return false;
}

void KeepOutcome(const FileJob& job, const platform::FileIdentity& file, const FileDigestOutcome& outcome,
                 DigestCache& cache)
{
    if (outcome.error || !Whole(outcome.result) || outcome.more.size() != job.more.size()) return;
    for (const DigestResult& r : outcome.more)
        if (!Whole(r)) return;
    cache.Keep(file, job.algorithm, outcome.result.text);
    for (size_t k = 0; k < job.more.size(); ++k) cache.Keep(file, job.more[k], outcome.more[k].text);
}

}  // namespace

void DigestJobsThroughCache(std::span<const FileJob> jobs, DigestCache& cache, const DeliverDigest& deliver,
                            const ParallelDigestOptions& options)
{
    // Each job's identity, and its outcome when the cache knows it.
    std::vector<std::optional<platform::FileIdentity>> identities(jobs.size());
    std::vector<std::optional<FileDigestOutcome>> known(jobs.size());
    std::vector<FileJob> toRead;
    std::vector<size_t> readIndex;  // toRead[k] is jobs[readIndex[k]]
    // A file written this recently may be written again within the same
    // tick of its file system's clock (2 s on FAT), unseen: its digest is
    // not kept.
    const int64_t settled = platform::FileTimeNow() - kSettleSeconds * platform::kFileTimeUnitsPerSecond;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (StopAsked(options.control)) return;
        const FileJob& job = jobs[i];
        // Where a digest may be known, the identity is taken from the file
        // opened for reading: the open proves it can still be read. Else
        // its status is enough (and cheaper) for keeping what is read.
        const bool mayBeKnown = AnyKept(job, cache);
        identities[i] = mayBeKnown ? platform::OpenedFileIdentity(job.path) : platform::StatFileIdentity(job.path);
        if (identities[i] && identities[i]->modified >= settled) identities[i].reset();
        if (identities[i] && mayBeKnown) known[i] = FromCache(job, *identities[i], cache);
        if (known[i] && options.knownBytes) *options.knownBytes += identities[i]->size;
        if (!known[i]) {
            toRead.push_back(job);
            readIndex.push_back(i);
        }
    }

    // Hands over the known outcomes before index `until`; false once the
    // run is to end.
    size_t next = 0;
    bool goOn = true;
    const auto handKnownUntil = [&](size_t until) {
        for (; goOn && next < until; ++next) {
            if (known[next]) goOn = deliver(next, *known[next]);
        }
        return goOn;
    };
    if (!toRead.empty()) {
        DigestJobsInOrder(
            toRead,
            [&](size_t k, FileDigestOutcome& outcome) {
                const size_t i = readIndex[k];
                if (!handKnownUntil(i)) return false;
                if (identities[i]) KeepOutcome(jobs[i], *identities[i], outcome, cache);
                next = i + 1;
                goOn = deliver(i, outcome);
                return goOn;
            },
            options);
    }
    if (goOn && !StopAsked(options.control)) handKnownUntil(jobs.size());
}

}  // namespace kelvash
