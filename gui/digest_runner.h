// Digests made off the window thread: a BackgroundDigest (core/) whose
// outcomes the window thread applies in list order as they come. Start
// returns at once and Finished tells when the run has ended, so the window
// keeps painting and answering during a fill or a comparison, and no window
// waits in an event loop of its own. Digests made once are kept for the
// whole program (DigestCache): a file unchanged since is not read again.
// One runner serves the whole program: while it runs, a second run is
// refused, and the commands that would change the list under it are
// refused by the window (TMainForm::Busy).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/background_digest.h"
#include "core/digest_cache.h"

namespace kelvash::gui {

class TDigestRunner : public QObject {
    Q_OBJECT
public:
    explicit TDigestRunner(QObject* parent = nullptr);
    // Stops a run and waits for its threads.
    ~TDigestRunner() override;

    // Called on the window thread for each outcome, in list order; false
    // ends the run (nothing after it is applied).
    using Apply = std::function<bool(size_t index, FileDigestOutcome& outcome)>;
    enum class Ending {
        Done,     // every outcome applied
        Ended,    // apply returned false
        Stopped,  // Stop: outcomes not applied are dropped
    };
    // Starts digesting the jobs, each with its own algorithm (or reading
    // their files' info only, as reads says); returns at once. The
    // outcomes are applied from the event loop, and Finished comes once the
    // run has ended and its threads with it. One run at a time: false (and
    // nothing started) while one runs.
    // afterBatch (if given) runs after each batch of outcomes applied
    // together: a place to show them at once.
    bool Start(std::vector<FileJob> jobs, BackgroundDigest::Reads reads, Apply apply,
               std::function<void()> afterBatch = {});
    // A run goes on: the program's one busy state for digests.
    bool Running() const { return static_cast<bool>(digest_); }
    // Files are being read for a run (false once a stop has been waited for).
    bool Reading() const { return digest_ && !digest_->Ended(); }
    // Asks a running run to stop: the files being read end within a block,
    // nothing more is applied, and the run ends (Finished) as soon as its
    // threads are done, at once unless an apply is showing a box: then when
    // it closes.
    void Stop();
    // The same, and returns only when the threads have ended.
    void StopAndWait();

    // Forgets every digest kept, so the next runs read every file (the
    // fill bench measures reading).
    void ForgetDigests() { cache_.Clear(); }

    // While a run goes on: its figures, taken now.
    ProgressFigures Figures() const;

    // The interval of Tick while a run goes on.
    static constexpr int kTickMs = 250;
    // Outcomes are taken at most this often: many small files would
    // otherwise wake the window's thread for every few rows, and the wakes
    // cost it more than the rows.
    static constexpr int kTakeEveryMs = 10;

signals:
    void Started();
    // Every kTickMs while a run goes on: time to show its progress.
    void Tick();
    // The run has ended (its threads too); a new one may start from here.
    void Finished(kelvash::gui::TDigestRunner::Ending ending);

private:
    // Applies what waits (queued from the digesting thread), or has it
    // done kTakeEveryMs after the last time; not re-entered while an apply
    // shows a message box.
    void Deliver();
    void DeliverNow();
    // Ends the run: waits for the threads, then Finished.
    void Finish();

    // Every run of the program's one runner goes through it: a file read
    // whole once is not read again while it is unchanged (a fill after an
    // add, going back to an algorithm, a comparison with a listed file).
    DigestCache cache_;
    std::unique_ptr<BackgroundDigest> digest_;
    Apply apply_;
    std::function<void()> afterBatch_;
    Ending ending_ = Ending::Done;
    bool delivering_ = false;
    QElapsedTimer clock_;
    QTimer ticks_;
    QElapsedTimer sinceTaken_;  // since outcomes were last taken
    QTimer takeLater_;          // single shot: the next take, when too soon
};

// The status pane's text during a run: files done of total, bytes read of
// total, the speed and the time left; then shorter forms for a narrow
// pane: the speed goes first, then the bytes, so the time left stays.
QStringList ProgressTexts(const ProgressFigures& figures);

}  // namespace kelvash::gui
