/*
 * Builds one read-only field and one copy button per algorithm of the table, then runs all the
 * algorithms over the file as a single job on a BackgroundDigest. StartOrStop creates the digest
 * and starts a 250 ms timer that refreshes the progress. The reading thread queues Deliver, which
 * takes the outcome, ends the run through EndRun, and then either fills the fields in table order
 * or shows the failure. Stop, and destroying the box, end a run by destroying the digest.
 */
#include "views/all_digests_part.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QToolButton>

#include "core/background_digest.h"
#include "core/digest_outcome.h"
#include "digest/algorithms.h"
#include "gui/image_lists.h"

namespace kelvash::views {

namespace {

QString FromStd(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The object names tests and the keyboard find a row by.
QString RowName(const char* what, const Algorithm& algorithm)
{
    // For example, "AllDigest_" followed by the algorithm's cliName.
    return QLatin1String(what) + QString::fromLatin1(algorithm.cliName.data(), static_cast<qsizetype>(algorithm.cliName.size()));
}

}  // namespace

TAllDigestsPart::TAllDigestsPart(std::string path, QWidget* parent)
    : TCollapsibleBox(tr("すべてのハッシュ値"), parent), path_(std::move(path))
{
    setObjectName(QStringLiteral("AllDigests"));
    BuildRows();
    // Called after the rows exist, because the base class starts out expanded.
    SetExpanded(false);
    ticks_.setInterval(250);
    connect(&ticks_, &QTimer::timeout, this, &TAllDigestsPart::ShowProgress);
    // Opened, the rows need more room than the window's first size.
    SetGrowsWindow(true);
}

TAllDigestsPart::~TAllDigestsPart() = default;  // the digest stops and waits

void TAllDigestsPart::BuildRows()
{
    auto* grid = new QGridLayout(Body());
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setVerticalSpacing(2);
    startButton_ = new QPushButton(tr("計算"), Body());
    startButton_->setObjectName(QStringLiteral("AllDigestsStart"));
    connect(startButton_, &QPushButton::clicked, this, &TAllDigestsPart::StartOrStop);
    status_ = new QLabel(Body());
    status_->setObjectName(QStringLiteral("AllDigestsStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(startButton_, 0, 0);
    grid->addWidget(status_, 0, 1, 1, 2);

    int row = 1;
    for (const Algorithm& algorithm : Algorithms()) {
        auto* field = new QLineEdit(Body());
        field->setObjectName(RowName("AllDigest_", algorithm));
        field->setReadOnly(true);
        // An MD5 digest fits whole; longer ones scroll.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(34, QLatin1Char('0'))));
        auto* copy = new QToolButton(Body());
        copy->setObjectName(RowName("CopyDigest_", algorithm));
        copy->setAutoRaise(true);
        copy->setIcon(gui::ImgList1().Icon(gui::img1::Clipboard));
        copy->setToolTip(tr("コピー"));
        copy->setAccessibleName(tr("%1 をコピー").arg(FromStd(std::string(algorithm.caption))));
        copy->setEnabled(false);
        // Both lambdas have a widget as their context object, so their connections end when that
        // widget is destroyed.
        connect(copy, &QToolButton::clicked, field, [field] { QApplication::clipboard()->setText(field->text()); });
        // A copy button is enabled only while its field holds text, so ShowDigests({}) disables
        // every button.
        connect(field, &QLineEdit::textChanged, copy, [copy](const QString& text) { copy->setEnabled(!text.isEmpty()); });
        auto* caption = new QLabel(FromStd(std::string(algorithm.caption)), Body());
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(copy, row, 2);
        fields_.push_back(field);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

void TAllDigestsPart::StartOrStop()
{
    if (digest_) {
        Stop();
        return;
    }
    // Old digests are cleared before a new read, so they never stand beside a new run's status.
    ShowDigests({});
    // The first algorithm of the table, the others further ones of the same
    // job: one read feeds them all.
    FileJob job{path_, Algorithms()[0].id, {}};
    // The main id comes first and job.more follows in table order. Deliver lays out the digest and
    // then outcome.more against fields_ by index, so this order must match the table.
    for (const Algorithm& algorithm : Algorithms().subspan(1)) job.more.push_back(algorithm.id);
    ParallelDigestOptions options;
    options.workers = 1;
    options.fileInfo = false;
    // The reading thread only queues a call; the outcome is taken here.
    digest_ = std::make_unique<BackgroundDigest>(
        std::vector<FileJob>{std::move(job)},
        [this] { QMetaObject::invokeMethod(this, &TAllDigestsPart::Deliver, Qt::QueuedConnection); }, options);
    startButton_->setText(tr("中止"));
    status_->setText(tr("読み込み中…"));
    // clock_ gives FiguresOf the elapsed time of this run. ticks_ keeps refreshing the status
    // until EndRun stops it.
    clock_.start();
    ticks_.start();
}

void TAllDigestsPart::Stop()
{
    // Without a running read this does nothing, and the status keeps its text.
    if (!digest_) return;
    EndRun();
    status_->setText(tr("中止しました"));
}

void TAllDigestsPart::EndRun()
{
    ticks_.stop();
    digest_.reset();  // stops the read within a block and waits for it
    startButton_->setText(tr("計算"));
}

void TAllDigestsPart::ShowProgress()
{
    if (!digest_) return;
    // Elapsed nanoseconds are turned into seconds. When the total is zero, the status shows only
    // the bytes read.
    const ProgressFigures f = FiguresOf(digest_->Progress(), static_cast<double>(clock_.nsecsElapsed()) / 1e9);
    const QString done = FromStd(ByteCountText(f.bytesDone));
    status_->setText(f.bytesTotal ? tr("読み込み中… %1 / %2").arg(done, FromStd(ByteCountText(f.bytesTotal)))
                                  : tr("読み込み中… %1").arg(done));
}

void TAllDigestsPart::Deliver()
{
    if (!digest_) return;  // stopped since the call was queued
    std::vector<BackgroundDigest::Delivered> taken;
    // Take moves out what has been delivered and reports whether the digest has ended. An end with
    // nothing delivered only ends the run and leaves the status as it was.
    const bool ended = digest_->Take(taken);
    if (taken.empty()) {
        if (ended) EndRun();
        return;
    }
    const FileDigestOutcome& got = taken.front().outcome;
    const DigestOutcome outcome = OutcomeOf(got.result, got.more, got.error);
    // The run ends before any result is shown, so the button is reset on both the error path and
    // the success path.
    EndRun();
    // Digests of part of a file are no digests of it: all of them or the
    // error.
    if (!outcome.Ok()) {
        status_->setText(FromStd(FailureText(outcome.errorCode)));
        return;
    }
    // The main digest comes first and the further digests follow, so digests[i] belongs to
    // fields_[i].
    std::vector<std::string> digests{outcome.digest};
    digests.insert(digests.end(), outcome.more.begin(), outcome.more.end());
    ShowDigests(digests);
    status_->clear();
}

void TAllDigestsPart::ShowDigests(const std::vector<std::string>& digests)
{
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Fields beyond the list are emptied, which is how ShowDigests({}) clears every row.
        // Setting the cursor to 0 shows the beginning of a digest that is wider than its field.
        fields_[i]->setText(i < digests.size() ? FromStd(digests[i]) : QString());
        fields_[i]->setCursorPosition(0);
    }
}

}  // namespace kelvash::views
