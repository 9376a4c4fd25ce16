// A checksum file checked off the window thread: VerifyListFile runs on a
// thread of its own (its digests on the same pool of threads a fill uses),
// hands each block's rows to the window thread as it ends, and can be
// stopped between blocks and within a file's read. Start returns at once;
// EntriesReady says rows wait (TakeEntries), Finished that the check has
// ended and its thread with it.
#pragma once

#include <QObject>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/digest_progress.h"
#include "core/verify_list.h"

namespace kelvash::gui {

class TVerifyRun : public QObject {
    Q_OBJECT
public:
    explicit TVerifyRun(QObject* parent = nullptr);
    // Stops a check and waits for its thread; no Finished from here.
    ~TVerifyRun() override;

    // Starts checking checksumFile (algorithm: of every untagged line; none:
    // by the file's name, else the digest's length). False, and nothing
    // started, while a check runs.
    bool Start(const std::string& checksumFile, std::optional<AlgorithmId> algorithm = {});
    // From Start until Finished.
    bool Running() const { return running_; }
    // Asks the check to stop: the file being read ends within a block, the
    // rows of the block it was in are dropped, and Finished comes soon.
    void Stop();
    // The same, and returns once the thread has ended (Finished still comes
    // from the event loop).
    void StopAndWait();
    bool Stopped() const { return stop_; }

    // The rows checked since the last take, in line order.
    std::vector<VerifiedEntry> TakeEntries();
    // After Finished: the check's summary (counts, tally, whether the file
    // opened); its entries were all taken.
    const ListVerification& Summary() const { return summary_; }
    ProgressFigures Figures() const;

    static constexpr int kTickMs = 250;

signals:
    void Started();
    void Tick();
    void EntriesReady();
    void Finished(bool stopped);

private:
    void Check(std::string checksumFile, std::optional<AlgorithmId> algorithm);
    void Finish();

    DigestProgress progress_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    std::mutex mutex_;  // guards waiting_ and summary_ while the thread runs
    std::vector<VerifiedEntry> waiting_;
    ListVerification summary_;
    QElapsedTimer clock_;
    QTimer ticks_;
    std::thread thread_;
};

}  // namespace kelvash::gui
