// TMainForm's checksum files: a checksum file opened, given with --check,
// or dropped, fills the list with the files it names, each with its
// verdict; a single file with a checksum file beside it is checked against
// it once listed; the list is written as a checksum file. The check runs
// off the window thread (gui::TVerifyRun) and stops as a fill does.
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>

#include "app/compare_drop.h"
#include "app/column_widths.h"
#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "core/checksum_kind.h"
#include "core/checksum_writer.h"
#include "core/digest_progress.h"
#include "core/file_list.h"
#include "core/list_exports.h"
#include "core/output_file.h"
#include "core/sibling_checksum.h"
#include "core/verify_list.h"
#include "gui/display_string.h"
#include "gui/status_panes.h"
#include "gui/verdict_marks.h"
#include "gui/verify_run.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::app {

namespace {

std::string CaptionOf(AlgorithmId id) { return std::string(AlgorithmOf(id).caption); }

bool SameDigest(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

QString Lines(const std::vector<std::string>& texts)
{
    QStringList lines;
    for (const std::string& t : texts) lines << QString::fromStdString(t);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TMainForm::BuildVerification()
{
    Verify1 = new gui::TVerifyRun(this);
    Verify1->setObjectName(QStringLiteral("Verify1"));
    connect(Verify1, &gui::TVerifyRun::Started, this, [this] { VerificationStarted(); });
    connect(Verify1, &gui::TVerifyRun::EntriesReady, this, [this] { Run([this] { VerifiedRowsCame(); }); });
    connect(Verify1, &gui::TVerifyRun::Finished, this,
            [this](bool stopped) { Run([this, stopped] { VerificationFinished(stopped); }); });
    connect(Verify1, &gui::TVerifyRun::Tick, this, [this] {
        const ProgressFigures figures = Verify1->Figures();
        StaText1->ShowProgress(gui::ProgressTexts(figures));
        Prog1->SetPercent(ProgressPercent(figures));
    });
    VerifyBtn->setIcon(gui::VerdictIcon(EntryVerdict::Match));
}

void TMainForm::VerifyClick()
{
    if (Busy()) return;
    const auto paths = dialogs_->OpenFiles(this);
    if (!paths || paths->empty()) return;
    VerifyChecksumFile(paths->front());
}

bool TMainForm::VerifyChecksumFile(const std::string& checksumFile)
{
    if (Busy()) return false;
    verifyNote_.clear();
    ResetCompareField();
    Comparison.Clear();
    SetButtonEnabled(btn6, false);
    NextGrid1Model->ClearRows();
    files_.StorList.clear();
    files_.sList.clear();
    StaText1->setToolTip({});
    return Verify1->Start(checksumFile);
}

bool TMainForm::VerifyInstead(const std::vector<std::string>& paths)
{
    if (paths.size() != 1 || Busy()) return false;
    const std::string& path = paths.front();
    const FileInfo info = QueryFileInfo(path);
    if (!info.exists || info.isFolder) return false;
    if (IsChecksumFile(path)) return VerifyChecksumFile(path);

    const std::optional<SiblingChecksum> sibling = FindSiblingChecksum(path);
    if (!sibling) return false;
    ResetCompareField();
    NextGrid1Model->ClearRows();
    ExpandNames(paths);
    // The row is digested with the checksum file's algorithm: choosing it
    // fills the list as the user's choice would.
    if (ChosenAlgorithm() != sibling->entry.algorithm)
        SelectAlgorithm(static_cast<int>(PositionOf(sibling->entry.algorithm)));
    else
        FillList();
    if (!afterRun_) return true;
    auto fillEnd = std::move(afterRun_);
    afterRun_ = [this, fillEnd, file = sibling->checksumFile,
                 expected = sibling->entry.digest](gui::TDigestRunner::Ending ending) {
        fillEnd(ending);
        if (ending != gui::TDigestRunner::Ending::Stopped) CheckAgainstSibling(file, expected);
    };
    return true;
}

void TMainForm::CheckAgainstSibling(const std::string& checksumFile, const std::string& expected)
{
    const std::optional<AlgorithmId> algorithm = ChosenAlgorithm();
    if (files_.RowCount() != 1 || files_.StorList.size() != 1 || !algorithm) return;
    FileRow& row = files_.Row(0);
    if (row.hash.empty())
        row.verdict = QueryFileInfo(files_.StorList.front()).exists ? EntryVerdict::Unreadable : EntryVerdict::Missing;
    else
        row.verdict = SameDigest(row.hash, expected) ? EntryVerdict::Match : EntryVerdict::Mismatch;
    row.expected = expected;
    row.expectedAlgorithm = std::string(AlgorithmOf(*algorithm).caption);
    NextGrid1Model->Refresh();
    VerificationCounts counts;
    counts.Add(*row.verdict);
    ShowRow(0);
    // Its name: the folder is the listed file's, and the count must fit.
    verifyNote_ = tr("照合: %1").arg(gui::DisplayString(FileNamePart(checksumFile)));
    StaText1->SetText(verifyNote_ + QStringLiteral("  ") + QString::fromStdString(VerificationStatusText(counts)));
}

void TMainForm::VerificationStarted() { DigestsStarted(); }

void TMainForm::VerifiedRowsCame()
{
    const std::vector<VerifiedEntry> entries = Verify1->TakeEntries();
    if (entries.empty()) return;
    // The digest column names the checksum file's algorithm, not the one
    // chosen for the list, or none ("Hash") where the file names several.
    const bool firstRows = files_.RowCount() == 0;
    const QString first = QString::fromStdString(firstRows ? CaptionOf(entries.front().algorithm)
                                                           : files_.Row(0).expectedAlgorithm);
    bool oneAlgorithm = firstRows || NextGrid1Model->HashCaption() == first;
    int width = NextGrid1->Widths().AutomaticWidth(clHash);
    for (const VerifiedEntry& e : entries) {
        files_.StorList.push_back(e.path);
        files_.AppendRows(1);
        FileRow& row = files_.Row(files_.RowCount() - 1);
        row.name = FileNamePart(e.path);
        row.icon = IconIndex(row.name);
        row.hash = e.actual;
        if (e.size) row.size = std::to_string(*e.size);
        row.verdict = e.verdict;
        row.expected = e.expected;
        row.expectedAlgorithm = CaptionOf(e.algorithm);
        width = std::max(width, HashColumnWidth(e.algorithm));
        oneAlgorithm = oneAlgorithm && QString::fromStdString(row.expectedAlgorithm) == first;
    }
    NextGrid1Model->SetHashCaption(oneAlgorithm ? first : QString());
    NextGrid1->Widths().SetAutomaticWidth(clHash, width);
    NextGrid1Model->RowsAppended();
}

void TMainForm::VerificationFinished(bool stopped)
{
    DigestsFinished(gui::TDigestRunner::Ending::Done);
    NextGrid1Model->Refresh();
    if (stopped) {
        StaText1->ShowRunText(tr("検証を中止しました: %1 ファイル").arg(files_.RowCount()));
        return;
    }
    const ListVerification& summary = Verify1->Summary();
    if (!summary.opened) {
        dialogs_->Message(this, gui::DisplayString(CannotOpenText(summary.checksumFile)));
        return;
    }
    // Every named file has been looked at, found or not.
    Prog1->SetPercent(100);
    // kelvash-cli -c's warnings: in the pane's tooltip always, in a box
    // when the file itself is at fault (lines that are no entry, none at all).
    for (int r = 0; r < files_.RowCount(); ++r) {
        const FileRow& row = files_.Row(r);
        if (row.verdict && *row.verdict != EntryVerdict::Match) {
            ShowRow(r);
            break;
        }
    }
    const std::vector<std::string> warnings = summary.Warnings();
    const QString counts = QString::fromStdString(VerificationStatusText(summary.counts));
    StaText1->SetText(counts);
    if (!warnings.empty()) StaText1->setToolTip(counts + QLatin1Char('\n') + Lines(warnings));
    const CheckTally& tally = summary.tally;
    if (tally.malformed > 0 || tally.unknownAlgorithm > 0 || tally.entries == 0 || summary.readFailed)
        dialogs_->Message(this, Lines(warnings));
}

// The row selected with its buttons enabled, as a click would leave them;
// the status pane keeps its text.
void TMainForm::ShowRow(int row)
{
    if (row < 0 || row >= NextGrid1Model->rowCount()) return;
    NextGrid1->SetSelectedRow(row);
    NextGrid1->scrollTo(NextGrid1Model->index(row, clName));
    for (QAbstractButton* b : {btn1, btn2, RzToolButton2, RzToolButton3}) SetButtonEnabled(b, true);
}

void TMainForm::SaveChecksumClick()
{
    if (Busy() || files_.RowCount() == 0) return;
    // The checked rows when any is checked, else the whole list.
    const bool anyChecked = std::any_of(files_.Rows().begin(), files_.Rows().end(),
                                        [](const FileRow& r) { return r.checked; });
    const std::optional<AlgorithmId> algorithm = ChosenAlgorithm();
    std::vector<ChecksumRow> rows;
    for (int r = 0; r < files_.RowCount() && r < static_cast<int>(files_.StorList.size()); ++r) {
        const FileRow& row = files_.Row(r);
        if (anyChecked && !row.checked) continue;
        ChecksumRow out;
        out.path = files_.StorList[static_cast<size_t>(r)];
        out.digest = row.hash;
        // A verified row keeps the algorithm its checksum file named.
        if (row.verdict && !row.expectedAlgorithm.empty()) {
            for (const Algorithm& a : Algorithms())
                if (a.caption == row.expectedAlgorithm) out.algorithm = a.id;
        } else if (algorithm) {
            out.algorithm = *algorithm;
        } else {
            out.digest.clear();
        }
        rows.push_back(std::move(out));
    }
    const std::vector<QString> types = {tr("sha256sum 形式 (*.sha256 *.sha512 *.sha1 *.md5 *SUMS)"),
                                        tr("タグ形式 (*.sum *SUMS)"), tr("SFV (*.sfv)")};
    const auto chosen = dialogs_->SaveFileOfType(this, dlgSave1FileName_, types);
    if (!chosen || chosen->path.empty()) return;
    const ChecksumFormat format =
        chosen->type == 1 ? ChecksumFormat::Tag : chosen->type == 2 ? ChecksumFormat::Sfv : ChecksumFormat::Sum;
    const ChecksumFileText text = MakeChecksumFile(rows, format, chosen->path, lowerCaseDigests_);
    if (text.Refused()) {
        dialogs_->Message(this, QString::fromStdString(text.refusal));
        return;
    }
    dlgSave1FileName_ = chosen->path;
    if (!ConfirmOverwrite(chosen->path)) return;
    WriteOutputFile(chosen->path, text.text);
    if (text.leftOut > 0)
        StaText1->SetText(tr("ハッシュ値のない %1 ファイルは書きませんでした").arg(text.leftOut));
}

}  // namespace kelvash::app
