/*
 * Files a digest's exception by type: a lack of memory becomes the row's result, and anything else
 * is kept to end the fill.
 */
#include "core/digest_job.h"

#include <new>

#include "platform/system_error.h"

namespace kelvash {

DigestResult OutOfMemoryResult(AlgorithmId algorithm)
{
    DigestResult r;
    r.hasRow = true;
    r.algorithm = algorithm;
    r.readFailed = true;
    r.readError = platform::OutOfMemoryError();
    return r;
}

void KeepFailure(FileDigestOutcome& outcome, AlgorithmId algorithm, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        outcome.result = OutOfMemoryResult(algorithm);
        return;
    } catch (...) {
    }
    // Reached for any exception but bad_alloc; outcome.result is left as it was.
    outcome.error = std::move(error);
}

}  // namespace kelvash
