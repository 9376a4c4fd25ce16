/*
 * Reduces every way a digest can end to one DigestOutcome. That outcome holds either upper-case
 * digest text or one error code, taken from an exception, a failed open or a failed read.
 * DigestDescriptor reads an open handle to its end through an EngineFanOut, so that all the
 * algorithms share one read. It wipes its buffers whether the read fails or succeeds.
 */
#include "core/digest_outcome.h"

#include <array>
#include <exception>
#include <span>
#include <vector>

#include "core/engine_fan_out.h"
#include "digest/io/io_error.h"
#include "digest/io/usable_cpus.h"
#include "digest/wipe.h"
#include "platform/file_handle.h"
#include "platform/system_error.h"

namespace kelvash {

bool DigestOutcome::Missing() const
{
    // The nonzero test keeps a file that was read whole from counting as missing.
    return errorCode != 0 && errorCode == FailureCodeFromErrno(platform::MissingPathError());
}

std::string FailureText(int errorCode) { return EInOutError::TextFor(errorCode); }

int FailureCodeFromErrno(int err) { return EInOutError::CodeFromErrno(err); }

DigestOutcome OutcomeOf(const DigestResult& result, std::exception_ptr error)
{
    DigestOutcome out;
    if (error) {
        try {
            // Rethrown only to learn its type. An exception outranks the result's flags.
            std::rethrow_exception(error);
        } catch (const EInOutError& e) {
            out.errorCode = e.ErrorCode();
        } catch (const std::bad_alloc&) {
            out.errorCode = FailureCodeFromErrno(platform::OutOfMemoryError());
        } catch (...) {
            out.errorCode = FailureCodeFromErrno(platform::InputOutputError());
        }
    } else if (result.openFailed) {
        out.errorCode = FailureCodeFromErrno(result.openError);
    } else if (result.readFailed) {
        out.errorCode = FailureCodeFromErrno(result.readError);
    } else {
        out.digest = result.text;
    }
    return out;
}

DigestOutcome OutcomeOf(const DigestResult& result, std::span<const DigestResult> more, std::exception_ptr error)
{
    DigestOutcome out = OutcomeOf(result, error);
    // Further digests are kept only on success, so more is empty whenever errorCode is set.
    if (out.Ok())
        for (const DigestResult& r : more) out.more.push_back(r.text);
    return out;
}

DigestOutcome DigestDescriptor(DigestEngines& engines, platform::FileHandle input, AlgorithmId algorithm,
                               std::atomic<uint64_t>* bytesRead, std::span<const AlgorithmId> more)
{
    DigestOutcome out;
    std::vector<THC_hash*> components{&engines.ComponentFor(algorithm)};
    for (AlgorithmId id : more) components.push_back(&engines.ComponentFor(id));
    EngineFanOut fan(components, UsableCpus());
    fan.Init();
    // One 64 KiB buffer, reused for every read.
    std::vector<uint8_t> buffer(size_t{1} << 16);
    for (;;) {
        const int64_t n = platform::ReadFile(input, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            // On a read error the components are burnt and the buffer wiped, and no digest is set.
            out.errorCode = FailureCodeFromErrno(platform::LastFileError());
            fan.Burn();
            SecureWipe(buffer.data(), buffer.size());
            return out;
        }
        fan.Update(buffer.data(), static_cast<uint32_t>(n));
        if (bytesRead) *bytesRead += static_cast<uint64_t>(n);
    }
    SecureWipe(buffer.data(), buffer.size());
    fan.Flush();
    // One array, long enough for the longest digest, serves each component in turn. DigestBytes
    // sets how much of it becomes text. Index 0 is algorithm's digest, and the rest follow more in
    // order.
    std::array<uint8_t, kLongestDigestBytes> digest{};
    for (size_t i = 0; i < components.size(); ++i) {
        components[i]->Final(digest.data());
        std::string text =
            HexUpper(std::span<const uint8_t>(digest.data(), static_cast<size_t>(components[i]->DigestBytes())));
        if (i == 0)
            out.digest = std::move(text);
        else
            out.more.push_back(std::move(text));
    }
    SecureWipe(digest.data(), digest.size());
    return out;
}

}  // namespace kelvash
