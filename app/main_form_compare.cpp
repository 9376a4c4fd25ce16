// TMainForm's comparison on DiffEdit (a dropped file, or a digest pasted or
// dropped as text), the comparison window (btn6) and the detail window.
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "app/compare_drop.h"
#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "core/checksum_kind.h"
#include "core/file_list.h"
#include "core/verify_list.h"
#include "core/parallel_digest.h"
#include "gui/digest_runner.h"
#include "gui/display_string.h"
#include "gui/readable_colors.h"
#include "gui/status_panes.h"
#include "platform/qt/user_dialogs.h"
#include "views/diff_view.h"
#include "views/view_form.h"

namespace kelvash::app {

namespace {

const QColor kFieldBlack(0, 0, 0);       // while a drop is examined
const QColor kFieldBlue(0, 109, 219);    // once the file is accepted
const QColor kPaleYellow(255, 255, 113); // once a row matched
const QColor kStatusOrange(255, 103, 30);

// The text colour the field was last given, before it was made readable.
constexpr char kMeantTextColor[] = "meantTextColor";

// The field's text keeps the colour of its meaning where that reads on the
// field's background, a readable shade of it where not (a dark palette).
void SetFieldColor(QLineEdit* field, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = field->palette();
    palette.setColor(role, color);
    if (role == QPalette::Text) field->setProperty(kMeantTextColor, color);
    const QColor meant = field->property(kMeantTextColor).value<QColor>();
    if (meant.isValid()) palette.setColor(QPalette::Text, gui::ReadableOn(meant, palette.color(QPalette::Base)));
    field->setPalette(palette);
}

// Ends a comparison (its flag) when it leaves scope, unless it goes on in
// a digest run.
class ComparisonEnd {
public:
    explicit ComparisonEnd(bool& flag) : flag_(flag) { flag_ = true; }
    ~ComparisonEnd()
    {
        if (!goesOn_) flag_ = false;
    }
    ComparisonEnd(const ComparisonEnd&) = delete;
    ComparisonEnd& operator=(const ComparisonEnd&) = delete;
    void GoesOn() { goesOn_ = true; }

private:
    bool& flag_;
    bool goesOn_ = false;
};

}  // namespace

void TMainForm::BuildComparison()
{
    Drop2 = new TCompareDrop(DiffEdit);
    connect(Drop2, &TCompareDrop::FilesDropped, this,
            [this](const std::vector<std::string>& paths) { Run([&, this] { Drop2Drop(paths); }); });
    connect(Drop2, &TCompareDrop::TextGiven, this,
            [this](const QString& text) { Run([&, this] { DiffEditPaste(text); }); });
    Wire(btn6, &TMainForm::btn6Click);
    btn6->setEnabled(false);
}

bool TMainForm::BeginComparison()
{
    Comparison.Clear();
    SetButtonEnabled(btn6, false);
    SetFieldColor(DiffEdit, QPalette::Text, kFieldBlack);
    if (files_.RowCount() > 0) return true;

    const QString text = tr("比較元ファイルが読み込まれていません");
    StaText1->SetBlinking(true);
    StaText1->SetText(text);
    struct StopBlinking {
        gui::TStatusText* pane;
        ~StopBlinking() { pane->SetBlinking(false); }
    } stop{StaText1};
    dialogs_->Message(this, text);
    return false;
}

void TMainForm::FinishComparison(const std::string& target, const QString& name, DigestMatch match)
{
    SetFieldColor(DiffEdit, QPalette::Base, DiffEdit->palette().color(QPalette::Midlight));
    // A complaint about an earlier paste does not stand beside this verdict.
    if (!pasteComplaint_.isEmpty() && StaText1->Text() == pasteComplaint_) StaText1->SetText({});
    pasteComplaint_.clear();
    const ComparisonResult result = CompareRows(ComparedRowsOf(files_), CompareAllRows, target, match);
    MarkRows(files_, result);
    NextGrid1Model->ShowMarks();
    if (result.matchSeen) SetFieldColor(DiffEdit, QPalette::Base, kPaleYellow);
    RecordFirstRow(Comparison, files_, result, target);
    if (const std::optional<AlgorithmId> algorithm = ChosenAlgorithm())
        Comparison.AlgorithmCaption = std::string(AlgorithmOf(*algorithm).caption);
    SetButtonEnabled(btn6, result.OneRowCompared());
    if (CompareAllRows && result.matchSeen) {
        // The row that matched, in sight.
        for (int r = 0; r < files_.RowCount(); ++r)
            if (files_.Row(r).matched) {
                ShowRow(r);
                break;
            }
    }
    const bool noneChecked = std::none_of(files_.Rows().begin(), files_.Rows().end(),
                                          [](const FileRow& row) { return row.checked; });
    if (!CompareAllRows && noneChecked)
        StaText1->SetText(tr("チェックした行がないので比較していません。行をチェックするか、設定の"
                             "「比較は全データを対象」で全行を比較します"));
    const QByteArray shownName = name.toUtf8();
    DiffEdit->setText(QString::fromStdString(
        VerdictText(result, std::string_view(shownName.constData(), static_cast<size_t>(shownName.size())))));
}

void TMainForm::Drop2Drop(const std::vector<std::string>& paths)
{
    if (Busy()) return;
    // A checksum file: check the files it names, unless the user wants it
    // compared as any other file.
    if (paths.size() == 1 && QueryFileInfo(paths.front()).exists && !QueryFileInfo(paths.front()).isFolder &&
        IsChecksumFile(paths.front()) &&
        dialogs_->AskYesNo(this, tr("チェックサムファイル"),
                           tr("%1 はチェックサムファイルです。\n書かれているファイルをこれで検証しますか?\n"
                              "(いいえ: このファイル自体のハッシュ値を比較します)")
                               .arg(gui::DisplayString(FileNamePart(paths.front())))) &&
        VerifyChecksumFile(paths.front()))
        return;
    ComparisonEnd busy(comparing_);
    if (!BeginComparison()) return;

    std::string target;
    if (paths.size() >= 2) {
        // DiffList1: the chooser of one of the dropped files.
        const std::optional<size_t> chosen =
            dialogs_->ChooseFile(this, tr("比較ファイルを選択"), paths);
        if (!chosen || *chosen >= paths.size()) {
            StaText1->SetText(QString());
            DiffEdit->clear();
            return;
        }
        target = paths[*chosen];
        StaText1->SetText(gui::DisplayString(target));
    } else if (paths.size() == 1) {
        target = paths.front();
    } else {
        StaText1->SetTextColor(kStatusOrange);
        StaText1->SetText(tr("ファイルが未選択です。"));
        return;
    }
    DiffEdit->setText(gui::DisplayString(target));

    Comparison.TargetPath = target;
    const FileInfo info = QueryFileInfo(target);
    if (!info.exists) return;
    if (info.isFolder) {
        DiffEdit->clear();
        StaText1->SetText(tr("フォルダは受け付けられません"));
        return;
    }
    const QString name = gui::DisplayString(FileNamePart(target));
    SetFieldColor(DiffEdit, QPalette::Text, kFieldBlue);
    DiffEdit->setText(name);

    // The digest is made off the window thread, which answers meanwhile;
    // the comparison goes on in ComparisonDigested when it is there.
    const auto outcome = std::make_shared<FileDigestOutcome>();
    afterRun_ = [this, outcome, target, name](gui::TDigestRunner::Ending ending) {
        ComparisonDigested(target, name, *outcome, ending);
    };
    if (!StartDigests({target}, [outcome](size_t, FileDigestOutcome& o) {
            *outcome = std::move(o);
            return true;
        })) {
        afterRun_ = nullptr;
        return;
    }
    busy.GoesOn();
}

void TMainForm::ComparisonDigested(const std::string& target, const QString& name, FileDigestOutcome& outcome,
                                   gui::TDigestRunner::Ending ending)
{
    // Through its boxes too: they run events.
    ComparisonEnd busy(comparing_);
    // Esc, AbortBtn or the quit command end the comparison here, with the
    // name in blue. A CRC-32 read error leaves here for the error box, the
    // same way.
    if (ending == gui::TDigestRunner::Ending::Stopped) {
        StaText1->ShowRunText(tr("比較を中止しました"));
        return;
    }
    if (outcome.error) std::rethrow_exception(outcome.error);
    const DigestResult& digest = outcome.result;
    if (digest.openFailed) dialogs_->Message(this, gui::DisplayString(CannotOpenText(target)));
    if (digest.readFailed) dialogs_->Message(this, gui::DisplayString(CannotReadText(target, digest.readError)));
    FinishComparison(digest.text, name, DigestMatch::Exact);
}

void TMainForm::DiffEditPaste(const QString& text)
{
    if (Busy()) return;
    const QByteArray utf8 = text.toUtf8();
    const PastedDigest pasted =
        ReadPastedDigest(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), ChosenAlgorithm());
    if (pasted.status != PasteStatus::Ok) {
        // Nothing else changes: the last comparison stays as it was.
        pasteComplaint_ = QString::fromStdString(pasted.message);
        StaText1->SetText(pasteComplaint_);
        return;
    }
    ComparisonEnd busy(comparing_);
    if (!BeginComparison()) return;
    Comparison.TargetPasted = true;
    const QString name = tr("貼り付けた値");
    SetFieldColor(DiffEdit, QPalette::Text, kFieldBlue);
    DiffEdit->setText(name);
    FinishComparison(pasted.digest, name, DigestMatch::IgnoreCase);
}

void TMainForm::btn6Click()
{
    // The record keeps the digests as compared; the window shows them as the list does.
    ComparisonRecord shown = Comparison;
    shown.SourceDigest = DigestAsShown(shown.SourceDigest);
    shown.TargetDigest = DigestAsShown(shown.TargetDigest);
    views::TDiffView view(shown, this);
    view.exec();
}

std::string TMainForm::RowAlgorithmCaption(const FileRow& row) const
{
    // A verified row was digested with the algorithm its checksum file named.
    if (row.verdict && !row.expectedAlgorithm.empty()) return row.expectedAlgorithm;
    const int index = AlgorithmIndex();
    if (index < 0 || index >= static_cast<int>(Algorithms().size())) return {};
    return std::string(Algorithms()[static_cast<size_t>(index)].caption);
}

void TMainForm::RzToolButton3Click()
{
    if (files_.StorList.empty()) return;
    // The window needs a row: a selected number past the list opens nothing.
    const int r = NextGrid1->SelectedRow();
    if (r < 0 || r >= files_.RowCount() || r >= static_cast<int>(files_.StorList.size())) return;
    const FileRow& row = files_.Row(r);
    views::DetailSource source{files_.StorList[static_cast<size_t>(r)], row.size, DigestAsShown(row.hash),
                               RowAlgorithmCaption(row), {}, row.expected, row.expectedAlgorithm, row.failure};
    if (row.verdict) source.verdict = VerdictWord(*row.verdict);
    views::TViewForm form(source, this);
    form.exec();
}

}  // namespace kelvash::app
