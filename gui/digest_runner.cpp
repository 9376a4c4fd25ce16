#include "gui/digest_runner.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace kelvash::gui {

TDigestRunner::TDigestRunner(QObject* parent) : QObject(parent)
{
    ticks_.setInterval(kTickMs);
    connect(&ticks_, &QTimer::timeout, this, &TDigestRunner::Tick);
    takeLater_.setSingleShot(true);
    connect(&takeLater_, &QTimer::timeout, this, &TDigestRunner::DeliverNow);
    // The application quitting (a termination signal) stops a run.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TDigestRunner::Stop);
}

TDigestRunner::~TDigestRunner()
{
    // No Finished from here: whoever listens may be half gone.
    if (!digest_) return;
    digest_->Stop();
    digest_->Wait();
}

bool TDigestRunner::Start(std::vector<FileJob> jobs, BackgroundDigest::Reads reads, Apply apply,
                          std::function<void()> afterBatch)
{
    if (digest_) return false;
    apply_ = std::move(apply);
    afterBatch_ = std::move(afterBatch);
    ending_ = Ending::Done;
    // The digesting thread only queues a call; the outcomes are applied
    // here, on the window thread.
    ParallelDigestOptions options;
    options.cache = &cache_;
    digest_ = std::make_unique<BackgroundDigest>(
        std::move(jobs), reads,
        [this] { QMetaObject::invokeMethod(this, &TDigestRunner::Deliver, Qt::QueuedConnection); },
        std::move(options));
    clock_.start();
    ticks_.start();
    emit Started();
    return true;
}

void TDigestRunner::Deliver()
{
    if (!digest_ || delivering_ || takeLater_.isActive()) return;
    const qint64 since = sinceTaken_.isValid() ? sinceTaken_.elapsed() : kTakeEveryMs;
    if (since < kTakeEveryMs) {
        takeLater_.start(static_cast<int>(kTakeEveryMs - since));
        return;
    }
    DeliverNow();
}

void TDigestRunner::DeliverNow()
{
    if (!digest_ || delivering_) return;
    sinceTaken_.start();
    delivering_ = true;
    bool finished = false;
    for (;;) {
        std::vector<BackgroundDigest::Delivered> batch;
        const bool ended = digest_->Take(batch);
        for (BackgroundDigest::Delivered& d : batch) {
            if (digest_->StopAsked()) break;  // what is shown stays, the rest is dropped
            if (!apply_(d.index, d.outcome)) {
                ending_ = Ending::Ended;
                digest_->Stop();
                break;
            }
        }
        if (afterBatch_ && !batch.empty()) afterBatch_();
        if (digest_->StopAsked() || (ended && batch.empty())) {
            finished = true;
            break;
        }
        // Nothing waits: the digesting thread queues the next call.
        if (batch.empty()) break;
    }
    delivering_ = false;
    if (finished) Finish();
}

void TDigestRunner::Finish()
{
    if (!digest_) return;
    digest_->Wait();
    ticks_.stop();
    takeLater_.stop();
    sinceTaken_.invalidate();
    digest_.reset();
    apply_ = nullptr;
    afterBatch_ = nullptr;
    emit Finished(ending_);
}

void TDigestRunner::Stop()
{
    if (!digest_) return;
    digest_->Stop();
    if (ending_ == Ending::Done) ending_ = Ending::Stopped;
    // An apply showing a message box finishes the run when the box closes.
    if (!delivering_) Finish();
}

void TDigestRunner::StopAndWait()
{
    Stop();
    if (!digest_) return;
    digest_->Wait();
    ticks_.stop();
}

ProgressFigures TDigestRunner::Figures() const
{
    if (!digest_) return {};
    return FiguresOf(digest_->Progress(), static_cast<double>(clock_.nsecsElapsed()) / 1e9);
}

QStringList ProgressTexts(const ProgressFigures& f)
{
    // Whole texts, so a translation can order them; each shorter form
    // leaves out what matters least to someone waiting.
    const QString files = QString::number(f.filesDone) + QLatin1Char('/') + QString::number(f.filesTotal);
    const QString speed = QString::number(f.bytesPerSecond / 1e6, 'f', 0);
    if (!f.bytesTotal || f.secondsLeft < 0)
        return {QCoreApplication::translate("kelvash::app::TMainForm", "%1 %2 MB/s").arg(files, speed), files};
    const QString done = QString::fromStdString(ByteCountText(f.bytesDone));
    const QString total = QString::fromStdString(ByteCountText(f.bytesTotal));
    const QString left = QString::fromStdString(DurationText(f.secondsLeft));
    return {QCoreApplication::translate("kelvash::app::TMainForm", "%1 %2/%3 %4 MB/s 残り%5")
                .arg(files, done, total, speed, left),
            QCoreApplication::translate("kelvash::app::TMainForm", "%1 %2/%3 残り%4").arg(files, done, total, left),
            QCoreApplication::translate("kelvash::app::TMainForm", "%1 残り%2").arg(files, left)};
}

}  // namespace kelvash::gui
