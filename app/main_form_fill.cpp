// TMainForm's fill of the list (FillList) with the digests made off the
// window thread, the way to stop it (Esc, AbortBtn, the quit command), and
// the progress shown meanwhile.
#include <QGroupBox>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

#include "app/compare_drop.h"
#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "core/file_list.h"
#include "core/parallel_digest.h"
#include "gui/digest_runner.h"
#include "gui/display_string.h"
#include "gui/status_panes.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::app {

void TMainForm::BuildDigestRunner()
{
    digests_ = std::make_unique<gui::TDigestRunner>();
    AbortBtn->setEnabled(false);
    connect(AbortBtn, &QToolButton::clicked, this, [this] { StopDigests(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { StopDigests(); });
    connect(digests_.get(), &gui::TDigestRunner::Started, this, [this] { DigestsStarted(); });
    connect(digests_.get(), &gui::TDigestRunner::Finished, this, [this] { DigestsFinished(); });
    connect(digests_.get(), &gui::TDigestRunner::Tick, this,
            [this] { StaText1->ShowProgress(gui::ProgressText(digests_->Figures())); });
}

void TMainForm::StopDigests()
{
    digests_->StopAndWait();
    // The run itself ends when the window thread comes back to it (after a
    // question of the quit command, say): until then nothing is read.
    AbortBtn->setEnabled(false);
}

void TMainForm::DigestsStarted()
{
    StaText1->BeginRun();
    AbortBtn->setEnabled(true);
    // The algorithm may not change under the digests.
    HashGrop->setEnabled(false);
    NextGrid1Model->SetLocked(true);
    Drop2->SetRefused(true);
}

void TMainForm::DigestsFinished()
{
    AbortBtn->setEnabled(false);
    HashGrop->setEnabled(true);
    NextGrid1Model->SetLocked(false);
    Drop2->SetRefused(false);
    // The pane's own text, as it was last set, before the run or during it.
    StaText1->EndRunText();
}

void TMainForm::FillList()
{
    // The message box of a file that cannot be opened, and the fill itself,
    // run events: nothing may start a second fill under this one.
    if (Busy()) return;
    filling_ = true;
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

    // Rows written by the fill are shown a batch at a time (one signal for
    // many small files), and before any message box.
    int applied = 0;
    int shown = 0;
    const auto showApplied = [&] {
        if (applied > shown) NextGrid1Model->RowsChanged(shown, applied - 1);
        shown = applied;
    };
    FillCallbacks callbacks;
    callbacks.progress = [this](int percent) { Prog1->SetPercent(percent); };
    callbacks.hashWidth = [this](int width) {
        if (NextGrid1->columnWidth(clHash) != width) NextGrid1->setColumnWidth(clHash, width);
    };
    callbacks.cannotOpen = [&](const std::string& path, int) {
        showApplied();
        dialogs_->Message(this, gui::DisplayString(CannotOpenText(path)));
    };
    callbacks.cannotRead = [&](const std::string& path, int error) {
        showApplied();
        dialogs_->Message(this, gui::DisplayString(CannotReadText(path, error)));
    };

    // Every row is there from the start, empty; each takes its name and
    // digest when its outcome comes, in the list's order.
    const int n = BeginFill(files_, callbacks);
    NextGrid1Model->Reload();
    if (n == 0) return;
    std::exception_ptr error;
    const gui::TDigestRunner::Ending ending = digests_->Run(
        files_.StorList, AlgorithmIndex(),
        [&](size_t i, FileDigestOutcome& outcome) {
            applied = static_cast<int>(i);  // a box about row i shows the rows before it
            const bool goOn = ApplyFillOutcome(files_, i, outcome, callbacks, error);
            applied = static_cast<int>(i) + 1;
            return goOn;
        },
        showApplied);
    if (ending == gui::TDigestRunner::Ending::Stopped) {
        // The rows not reached show their names, without digest or size.
        for (int i = applied; i < n; ++i) files_.Row(i).name = FileNamePart(files_.StorList[static_cast<size_t>(i)]);
        // Until the next text or run: a stop message must not outlive the
        // run after it.
        StaText1->ShowRunText(tr("中止しました: %1 / %2 ファイル").arg(applied).arg(n));
        unreadableToShow_ = false;  // the stop is what the pane tells now
    }
    // A CRC-32 I/O error ends the fill at its row, for the error box.
    if (error) std::rethrow_exception(error);
}

}  // namespace kelvash::app
