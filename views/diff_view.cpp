/*
 * Builds the comparison dialog in code: a verdict line, a group holding path, size and type fields
 * and an icon, a group holding the two digests, and a close button. The constructor builds all the
 * widgets first and then fills them from the record. Sizes and types are read from the file system
 * at that moment. At the first showing, the wrappers around the type fields let the window widen.
 */
#include "views/diff_view.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/file_list.h"
#include "gui/display_string.h"
#include "gui/image_lists.h"
#include "platform/qt/file_type.h"
#include "platform/qt/fonts.h"
#include "views/elided_field.h"
#include "views/hash_caption.h"
#include "views/verdict_line.h"

namespace kelvash::views {

namespace {

constexpr int kIconSize = 36;

QLineEdit* Field(QWidget* parent, const char* hint, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* field = new QLineEdit(parent);
    // The hints arrive marked with QT_TR_NOOP, so they are translated here under TDiffView's
    // context, where lupdate also files them.
    field->setToolTip(TDiffView::tr(hint));
    field->setAlignment(alignment | Qt::AlignVCenter);
    return field;
}

QPlainTextEdit* Memo(QWidget* parent, const char* hint)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setToolTip(TDiffView::tr(hint));
    // Digests have no blanks to break at.
    memo->setWordWrapMode(QTextOption::WrapAnywhere);
    return memo;
}

QLabel* Caption(QWidget* parent, const char* text) { return new QLabel(TDiffView::tr(text), parent); }

}  // namespace

TDiffView::TDiffView(const ComparisonRecord& record, QWidget* parent) : QDialog(parent)
{
    BuildWindow();
    FormCreate(record);
}

void TDiffView::BuildWindow()
{
    setWindowTitle(tr("比較結果"));
    // Only the window menu (and its close) in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(qt::WindowFont());
    move(334, 213);
    resize(300, 335);

    auto* files = new QGroupBox(tr("比較ファイル名"), this);
    auto* filesLayout = new QGridLayout(files);
    filesLayout->setContentsMargins(6, 4, 6, 6);
    filesLayout->setHorizontalSpacing(4);
    filesLayout->setVerticalSpacing(3);
    Edit1 = Field(files, QT_TR_NOOP("比較元のファイル名"));
    Edit2 = Field(files, QT_TR_NOOP("比較先のファイル名"));
    filesLayout->addWidget(Caption(files, QT_TR_NOOP("比較元：")), 0, 0);
    filesLayout->addWidget(Edit1, 0, 1, 1, 2);
    filesLayout->addWidget(Caption(files, QT_TR_NOOP("比較先：")), 1, 0);
    filesLayout->addWidget(Edit2, 1, 1, 1, 2);

    // The label stays empty unless FormCreate finds the source to be a program.
    img1 = new QLabel(files);
    img1->setFixedSize(kIconSize, kIconSize);
    img1->setAlignment(Qt::AlignCenter);
    Edit3 = Field(files, QT_TR_NOOP("比較元のファイルサイズ"), Qt::AlignRight);
    Edit4 = Field(files, QT_TR_NOOP("比較先のファイルサイズ"), Qt::AlignRight);
    Edit5 = Field(files, QT_TR_NOOP("比較元のファイルタイプ"));
    Edit6 = Field(files, QT_TR_NOOP("比較先のファイルタイプ"));
    auto* pairs = new QGridLayout;
    pairs->setSpacing(3);
    pairs->addWidget(Edit3, 0, 0);
    pairs->addWidget(Edit4, 0, 1);
    pairs->addWidget(Edit5, 1, 0);
    pairs->addWidget(Edit6, 1, 1);
    filesLayout->addWidget(img1, 2, 0, Qt::AlignCenter);
    filesLayout->addLayout(pairs, 2, 1, 1, 2);
    filesLayout->setColumnStretch(1, 1);
    // These wrappers, not the fields themselves, are what showEvent passes to WidenToShowWhole.
    sourceType_ = TElidedField::Attach(Edit5);
    targetType_ = TElidedField::Attach(Edit6);

    auto* digests = new QGroupBox(tr("ハッシュ比較"), this);
    // Kept so that FormCreate can add the algorithm's caption to the group's title.
    DigestBox = digests;
    auto* digestLayout = new QGridLayout(digests);
    digestLayout->setContentsMargins(6, 4, 6, 6);
    digestLayout->setSpacing(3);
    Memo1 = Memo(digests, QT_TR_NOOP("比較元のハッシュ値"));
    Memo2 = Memo(digests, QT_TR_NOOP("比較先のハッシュ値"));
    digestLayout->addWidget(Caption(digests, QT_TR_NOOP("比較元：")), 0, 0, Qt::AlignTop);
    digestLayout->addWidget(Memo1, 0, 1);
    digestLayout->addWidget(Caption(digests, QT_TR_NOOP("比較先：")), 1, 0, Qt::AlignTop);
    digestLayout->addWidget(Memo2, 1, 1);
    auto* note = Caption(digests, QT_TR_NOOP("※ラベルのないところはカーソルを重ねるとガイドが表示されます。"));
    note->setWordWrap(true);
    digestLayout->addWidget(note, 2, 0, 1, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    DBtn1 = new QPushButton(tr("閉じる"), this);
    connect(DBtn1, &QPushButton::clicked, this, &TDiffView::DBtn1Click);
    bottom->addWidget(DBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    Verdict = new TVerdictLine(this);
    Verdict->setObjectName(QStringLiteral("Verdict"));
    layout->addWidget(Verdict);
    layout->addWidget(files);
    // Only the digest group takes extra height when the window grows.
    layout->addWidget(digests, 1);
    layout->addLayout(bottom);
}

void TDiffView::FormCreate(const ComparisonRecord& record)
{
    // The verdict line is hidden when there is no source path, but Show still receives both
    // digests and the caption.
    Verdict->setVisible(!record.SourcePath.empty());
    Verdict->Show(record.SourceDigest, record.TargetDigest, record.AlgorithmCaption);
    DigestBox->setTitle(HashCaption(tr("ハッシュ比較"), record.AlgorithmCaption));
    Edit1->setText(gui::DisplayString(record.SourcePath));
    Memo1->setPlainText(gui::DisplayString(record.SourceDigest));
    // A pasted target has no path, so a fixed text stands in for it, and its size and type fields
    // stay empty below.
    Edit2->setText(record.TargetPasted ? tr("貼り付けた値") : gui::DisplayString(record.TargetPath));
    Memo2->setPlainText(gui::DisplayString(record.TargetDigest));

    // Sizes and types as they are now; a path that is gone leaves its
    // fields empty.
    if (!record.SourcePath.empty()) {
        // The file is queried now rather than trusting the record. A source that no longer exists
        // leaves its size, type and icon empty.
        const FileInfo source = QueryFileInfo(record.SourcePath);
        if (source.exists) {
            // The size is written as a plain number, without grouping or units.
            Edit3->setText(QString::number(source.size));
            Edit5->setText(qt::FileTypeName(record.SourcePath));
            // Only program files get an icon, drawn at 32 by 32 inside the 36-pixel label.
            if (qt::IsProgramFile(record.SourcePath)) {
                const QIcon icon = qt::FileTypeIcon(record.SourcePath, gui::ImgList2().Icon(12));
                img1->setPixmap(icon.pixmap(32, 32));
            }
        }
    }
    if (!record.TargetPasted && !record.TargetPath.empty()) {
        const FileInfo target = QueryFileInfo(record.TargetPath);
        if (target.exists) {
            Edit4->setText(QString::number(target.size));
            Edit6->setText(qt::FileTypeName(record.TargetPath));
        }
    }
    // Long texts show their beginning.
    for (QLineEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) field->setCursorPosition(0);
}

void TDiffView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // widened_ makes the widening happen once, so later showings keep the window's current size.
    if (widened_) return;
    widened_ = true;
    // Each type field takes half of what the window gains.
    WidenToShowWhole(*this, {sourceType_, targetType_}, 0.5);
}

void TDiffView::DBtn1Click() { close(); }

}  // namespace kelvash::views
