// TMainForm's fill of the list (FillList) with the digests made off the
// window thread, the way to stop it (Esc, AbortBtn, the quit command), and
// the progress shown meanwhile. FillList starts the run and returns; the
// fill ends in FillEnded when the runner says the run has ended.
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/compare_drop.h"
#include "app/column_widths.h"
#include "app/file_list_model.h"
#include "app/fill_report.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "core/file_list.h"
#include "core/parallel_digest.h"
#include "gui/digest_runner.h"
#include "gui/display_string.h"
#include "gui/status_panes.h"
#include "gui/verify_run.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::app {

std::optional<AlgorithmId> TMainForm::ChosenAlgorithm() const { return AlgorithmIdAt(AlgorithmIndex()); }

bool TMainForm::StartDigests(const std::vector<std::string>& paths, gui::TDigestRunner::Apply apply,
                             std::function<void()> afterBatch)
{
    const std::optional<AlgorithmId> algorithm = ChosenAlgorithm();
    // Without an algorithm the jobs' algorithm is never looked at.
    return digests_->Start(JobsOf(paths, algorithm.value_or(AlgorithmId{})),
                           algorithm ? BackgroundDigest::Reads::Digests : BackgroundDigest::Reads::FileInfoOnly,
                           std::move(apply), std::move(afterBatch));
}

void TMainForm::BuildDigestRunner()
{
    digests_ = std::make_unique<gui::TDigestRunner>();
    AbortBtn->setEnabled(false);
    connect(AbortBtn, &QToolButton::clicked, this, [this] { StopDigests(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { StopDigests(); });
    connect(digests_.get(), &gui::TDigestRunner::Started, this, [this] { DigestsStarted(); });
    connect(digests_.get(), &gui::TDigestRunner::Finished, this,
            [this](gui::TDigestRunner::Ending ending) { DigestsFinished(ending); });
    connect(digests_.get(), &gui::TDigestRunner::Tick, this, [this] {
        const ProgressFigures figures = digests_->Figures();
        StaText1->ShowProgress(gui::ProgressTexts(figures));
        // A large file moves the bar while it is read, not only when done.
        if (filling_) Prog1->SetPercent(ProgressPercent(figures));
    });
}

void TMainForm::StopDigests()
{
    // The run ends here (FillEnded or ComparisonDigested), unless a box of
    // its own is open: then when that closes. Nothing is read after this.
    digests_->StopAndWait();
    if (Verify1) Verify1->StopAndWait();
    AbortBtn->setEnabled(false);
}

bool TMainForm::Busy() const
{
    return filling_ || comparing_ || digests_->Running() || (Verify1 && Verify1->Running());
}

void TMainForm::DigestsStarted()
{
    StaText1->BeginRun();
    AbortBtn->setEnabled(true);
    // Another algorithm chosen during a fill stops it and fills again;
    // under any other run the algorithm may not change.
    HashGrop->setEnabled(filling_);
    NextGrid1Model->SetLocked(true);
    Drop2->SetRefused(true);
}

void TMainForm::DigestsFinished(gui::TDigestRunner::Ending ending)
{
    AbortBtn->setEnabled(false);
    HashGrop->setEnabled(true);
    NextGrid1Model->SetLocked(false);
    Drop2->SetRefused(false);
    // The pane's own text, as it was last set, before the run or during it.
    StaText1->EndRunText();
    // The command that started the run goes on; a failure of it goes to
    // the error box, as from the command itself.
    if (!afterRun_) return;
    const std::function<void(gui::TDigestRunner::Ending)> next = std::move(afterRun_);
    afterRun_ = nullptr;
    Run([&] { next(ending); });
}

// A fill from its start to the end of its run.
struct TMainForm::FillRun {
    FillCallbacks callbacks;
    int count = 0;    // rows
    int applied = 0;  // rows given their outcome
    int shown = 0;    // rows the list was told of
    int rowPercent = 0;  // the share of rows the last outcome applied makes
    std::exception_ptr error;
    QElapsedTimer clock;
};

void TMainForm::FillList()
{
    // The fill runs events, and so does the box of the files it could not
    // read: nothing may start a second fill under this one.
    if (Busy()) return;
    filling_ = true;
    // Every row gets the chosen algorithm's digest, also after a checksum
    // file named another in the column's caption.
    ShowAlgorithmCaption();
    const auto fill = std::make_shared<FillRun>();
    FillRun& f = *fill;

    // Rows written by the fill are shown a batch at a time (one signal for
    // many small files).
    const auto showApplied = [this, &f] {
        if (f.applied > f.shown) NextGrid1Model->RowsChanged(f.shown, f.applied - 1);
        f.shown = f.applied;
    };
    f.clock.start();
    // The bar follows the bytes read (ProgressPercent), not the rows: one
    // large file among many small ones is most of the work.
    f.callbacks.progress = [this, &f](int percent) {
        f.rowPercent = percent;
        Prog1->SetPercent(ProgressPercent(digests_->Figures()));
    };
    f.callbacks.hashWidth = [this](int width) { NextGrid1->Widths().SetAutomaticWidth(clHash, width); };
    // A file that cannot be opened or read brings no box of its own: its
    // row is marked with the reason (FileRow::failure), and one box names
    // them all when the fill ends (FillEnded).

    // Every row is there from the start, empty; each takes its name and
    // digest when its outcome comes, in the list's order.
    f.count = BeginFill(files_, f.callbacks);
    NextGrid1Model->Reload();
    if (f.count == 0) {
        FillEnded(f, gui::TDigestRunner::Ending::Done);
        return;
    }
    afterRun_ = [this, fill](gui::TDigestRunner::Ending ending) { FillEnded(*fill, ending); };
    StartDigests(
        files_.StorList,
        [this, fill](size_t i, FileDigestOutcome& outcome) {
            fill->applied = static_cast<int>(i);
            const bool goOn = ApplyFillOutcome(files_, i, outcome, fill->callbacks, fill->error);
            fill->applied = static_cast<int>(i) + 1;
            return goOn;
        },
        showApplied);
}

void TMainForm::FillEnded(FillRun& fill, gui::TDigestRunner::Ending ending)
{
    struct EndFill {
        TMainForm* form;
        ~EndFill()
        {
            form->NextGrid1Model->Refresh();
            form->filling_ = false;
            if (form->unreadableToShow_) form->ShowUnreadableFolders();
            form->unreadableToShow_ = false;
        }
    } endFill{this};
    if (ending != gui::TDigestRunner::Ending::Stopped && !fill.error && fill.count > 0) {
        Prog1->SetPercent(100);
        // The pane tells what the fill did, unless folders could not be
        // read: that warning tells more. Both before the box.
        const bool warned = unreadableToShow_ && !unreadable_.empty();
        if (unreadableToShow_) ShowUnreadableFolders();
        unreadableToShow_ = false;
        if (!warned) StaText1->ShowRunText(FillSummary(fill.count, files_, fill.clock.elapsed()));
        // The rows with their marks are shown before the box.
        NextGrid1Model->Refresh();
        const std::vector<FailedFile> failed = FailedFilesOf(files_, fill.count);
        if (!failed.empty()) {
            // The fill is not over until the box closes: the list takes
            // no drop meanwhile.
            NextGrid1Model->SetLocked(true);
            dialogs_->Message(this, FailedFilesMessage(failed));
            NextGrid1Model->SetLocked(false);
        }
    }
    if (ending == gui::TDigestRunner::Ending::Stopped) {
        // The rows not reached show their names, without digest or size.
        for (int i = fill.applied; i < fill.count; ++i)
            files_.Row(i).name = FileNamePart(files_.StorList[static_cast<size_t>(i)]);
        // Until the next text or run: a stop message must not outlive the
        // run after it.
        StaText1->ShowRunText(tr("中止しました: %1 / %2 ファイル").arg(fill.applied).arg(fill.count));
        unreadableToShow_ = false;  // the stop is what the pane tells now
    }
    // A CRC-32 I/O error ends the fill at its row, for the error box; the
    // bar shows the share of rows up to that one.
    if (fill.error) {
        Prog1->SetPercent(fill.rowPercent);
        std::rethrow_exception(fill.error);
    }
}

}  // namespace kelvash::app
