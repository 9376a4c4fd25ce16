/*
 * Runs a checksum file's verification on a std::thread of its own and hands results to the
 * object's thread. The hooks given to VerifyListFile digest each batch in parallel, counting
 * files, and move each finished block's rows into waiting_ under mutex_, queuing EntriesReady. At
 * the end the summary goes to summary_ and a queued Finish joins the thread. stop_ and
 * progress_.reading.stop together cancel both between blocks and within a read.
 */
#include "gui/verify_run.h"

#include <QMetaObject>
#include <iterator>
#include <utility>

#include "core/input_jobs.h"

namespace kelvash::gui {

TVerifyRun::TVerifyRun(QObject* parent) : QObject(parent)
{
    ticks_.setInterval(kTickMs);
    connect(&ticks_, &QTimer::timeout, this, &TVerifyRun::Tick);
}

TVerifyRun::~TVerifyRun()
{
    // Both flags, so a file's read ends as well as the block loop before the join.
    stop_ = true;
    progress_.reading.stop = true;
    if (thread_.joinable()) thread_.join();
}

bool TVerifyRun::Start(const std::string& checksumFile, std::optional<AlgorithmId> algorithm)
{
    // Running stays true until the queued Finish, so an ended but unjoined thread_ is never
    // reassigned, which std::thread forbids while joinable.
    if (Running()) return false;
    stop_ = false;
    progress_.reading.stop = false;
    progress_.reading.bytesRead = 0;
    progress_.filesDone = 0;
    progress_.filesTotal = 0;
    progress_.bytesTotal = 0;
    waiting_.clear();
    summary_ = {};
    running_ = true;
    clock_.start();
    ticks_.start();
    thread_ = std::thread([this, checksumFile, algorithm] { Check(checksumFile, algorithm); });
    emit Started();
    return true;
}

void TVerifyRun::Check(std::string checksumFile, std::optional<AlgorithmId> algorithm)
{
    ListVerifyOptions options;
    options.algorithm = algorithm;
    options.digest = [this](std::span<const InputJob> jobs, const InputJobDone& done) {
        progress_.filesTotal += jobs.size();
        ParallelDigestOptions parallel;
        parallel.control = &progress_.reading;
        parallel.fileInfo = false;
        DigestInputJobs(
            jobs,
            [&](size_t i, const DigestOutcome& outcome) {
                ++progress_.filesDone;
                // Returning false ends the batch early, on a stop or when the verifier's callback
                // declines.
                return !stop_ && done(i, outcome);
            },
            parallel);
    };
    options.blockDone = [this](ListVerification& sofar) {
        // A stop cut the block's reads short: its rows would be wrong.
        if (stop_) return false;
        {
            const std::lock_guard lock(mutex_);
            std::move(sofar.entries.begin(), sofar.entries.end(), std::back_inserter(waiting_));
        }
        sofar.entries.clear();
        // Queued, so the signal is emitted on the object's thread.
        QMetaObject::invokeMethod(this, &TVerifyRun::EntriesReady, Qt::QueuedConnection);
        return !stop_;
    };
    ListVerification result = VerifyListFile(checksumFile, options);
    result.entries.clear();
    {
        const std::lock_guard lock(mutex_);
        summary_ = std::move(result);
    }
    QMetaObject::invokeMethod(this, &TVerifyRun::Finish, Qt::QueuedConnection);
}

void TVerifyRun::Finish()
{
    if (!running_) return;
    if (thread_.joinable()) thread_.join();
    running_ = false;
    ticks_.stop();
    // Rows that came with the last block are shown before the end.
    bool rowsWait = false;
    {
        const std::lock_guard lock(mutex_);
        rowsWait = !waiting_.empty();
    }
    if (rowsWait && !stop_) emit EntriesReady();
    emit Finished(stop_);
}

void TVerifyRun::Stop()
{
    if (!Running()) return;
    stop_ = true;
    progress_.reading.stop = true;
}

void TVerifyRun::StopAndWait()
{
    Stop();
    if (thread_.joinable()) thread_.join();
}

std::vector<VerifiedEntry> TVerifyRun::TakeEntries()
{
    const std::lock_guard lock(mutex_);
    // After a stop, waiting rows are dropped rather than shown.
    if (stop_) {
        waiting_.clear();
        return {};
    }
    return std::exchange(waiting_, {});
}

ProgressFigures TVerifyRun::Figures() const
{
    // Seconds since Start.
    return FiguresOf(progress_, static_cast<double>(clock_.nsecsElapsed()) / 1e9);
}

}  // namespace kelvash::gui
