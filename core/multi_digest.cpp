/*
 * Checks that each algorithm maps to its own engine and reads the file once through a fan-out that
 * feeds every engine. It then finishes each engine into a hex digest. Open and read errors from
 * that single read go into every result alike.
 */
#include "core/multi_digest.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "core/engine_fan_out.h"
#include "digest/io/usable_cpus.h"
#include "digest/wipe.h"

namespace kelvash {

std::vector<DigestResult> MultiDigest(DigestEngines& engines, const std::string& path,
                                      std::span<const AlgorithmId> ids)
{
    std::vector<THC_hash*> sinks;
    for (AlgorithmId id : ids) {
        THC_hash* component = &engines.ComponentFor(id);
        // Two ids sharing one engine component are refused before anything is read.
        for (THC_hash* s : sinks)
            if (s == component) throw std::logic_error("an algorithm named twice for one file");
        sinks.push_back(component);
    }
    // The engines run side by side on the CPUs this thread may use.
    EngineFanOut tee(sinks, UsableCpus());
    int openError = 0, readError = 0;
    // The first algorithm keys how a large file is read (read_way.h).
    const int key = ids.empty() ? -1 : static_cast<int>(PositionOf(ids.front()));
    const bool read = engines.FeedFile(tee, path, key, &openError, &readError);
    // Only a successful read is flushed and finished. After a failure every result has empty text
    // and carries the same error codes.
    if (read) tee.Flush();
    std::vector<DigestResult> results;
    results.reserve(ids.size());
    std::array<uint8_t, kLongestDigestBytes> digest{};
    for (size_t i = 0; i < ids.size(); ++i) {
        std::string text;
        if (read) {
            // The one digest buffer is reused for every algorithm and wiped once after the loop.
            sinks[i]->Final(digest.data());
            text = HexUpper(std::span<const uint8_t>(digest.data(), static_cast<size_t>(AlgorithmOf(ids[i]).digestBytes)));
        }
        results.push_back(StreamDigestResult(ids[i], std::move(text), openError, readError));
    }
    SecureWipe(digest.data(), digest.size());
    return results;
}

}  // namespace kelvash
