// Digests made off the window thread: a BackgroundDigest (core/) whose
// outcomes the window thread applies in list order while it waits in an
// event loop of its own, so the window keeps painting and answering during
// a fill or a comparison. The commands that would change the list under it
// are refused by the window meanwhile (TMainForm::Busy).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/background_digest.h"

class QEventLoop;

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
        Stopped,  // Stop, or the application quit: outcomes not applied are dropped
    };
    // Digests paths with the algorithm and applies the outcomes; returns when
    // the run has ended and its threads with it. One run at a time: a
    // second while one runs is Stopped at once.
    // afterBatch (if given) runs after each batch of outcomes applied
    // together: a place to show them at once.
    Ending Run(std::vector<std::string> paths, int algorithmIndex, const Apply& apply,
               const std::function<void()>& afterBatch = {});
    bool Running() const { return static_cast<bool>(digest_); }
    // Files are being read for a run (false once a stop has been waited for).
    bool Reading() const { return digest_ && !digest_->Ended(); }
    // Asks a running run to stop: the files being read end within a block,
    // nothing more is applied, and Run returns once the threads are done.
    void Stop();
    // The same, and returns only when the threads have ended.
    void StopAndWait();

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
    void Finished();

private:
    // Applies what waits (queued from the digesting thread), or has it
    // done kTakeEveryMs after the last time; not re-entered while an apply
    // shows a message box.
    void Deliver();
    void DeliverNow();
    void Finish();

    std::unique_ptr<BackgroundDigest> digest_;
    const Apply* apply_ = nullptr;
    const std::function<void()>* afterBatch_ = nullptr;
    QEventLoop* loop_ = nullptr;
    Ending ending_ = Ending::Done;
    bool delivering_ = false;
    bool finished_ = false;
    QElapsedTimer clock_;
    QTimer ticks_;
    QElapsedTimer sinceTaken_;  // since outcomes were last taken
    QTimer takeLater_;          // single shot: the next take, when too soon
};

// The status pane's text during a run: files done of total, bytes read of
// total, the speed and the time left.
QString ProgressText(const ProgressFigures& figures);

}  // namespace kelvash::gui
