#include "views/view_form.h"

#include <algorithm>

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/file_list.h"
#include "gui/display_string.h"
#include "gui/image_lists.h"
#include "platform/qt/file_type.h"
#include "platform/qt/fonts.h"
#include "views/all_digests_part.h"
#include "views/collapsible_box.h"
#include "views/elided_field.h"
#include "views/hash_caption.h"

namespace kelvash::views {

namespace {

// A read-only field that keeps its text unselected when it takes the focus.
class TReadOnlyField : public QLineEdit {
public:
    TReadOnlyField(Qt::Alignment alignment, QWidget* parent) : QLineEdit(parent)
    {
        setReadOnly(true);
        setAlignment(alignment | Qt::AlignVCenter);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        deselect();
    }
};

// Read-only controls are drawn on the 3-D light colour.
void OnLightColour(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Midlight));
    widget->setPalette(palette);
}

}  // namespace

TViewForm::TViewForm(const DetailSource& row, QWidget* parent) : QDialog(parent)
{
    BuildWindow();
    FormCreate(row);
    // Its own box under the digest: it reads the file, the rest shows the row.
    AllDigests = new TAllDigestsPart(row.path, this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, AllDigests);
    connect(this, &QDialog::finished, AllDigests, &TAllDigestsPart::Stop);
}

void TViewForm::BuildWindow()
{
    setWindowTitle(tr("詳細"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(qt::WindowFont());
    move(402, 224);
    resize(kDesignSize);

    FileBox = new TCollapsibleBox(tr("ファイル"), this);
    auto* fileLayout = new QGridLayout(FileBox->Body());
    fileLayout->setContentsMargins(6, 4, 6, 6);
    fileLayout->setVerticalSpacing(2);
    FNameEdit1 = new TReadOnlyField(Qt::AlignLeft, FileBox->Body());
    FSizeEdit1 = new TReadOnlyField(Qt::AlignRight, FileBox->Body());
    FTypeEdit = new TReadOnlyField(Qt::AlignLeft, FileBox->Body());
    fileLayout->addWidget(new QLabel(tr("ファイル名："), FileBox->Body()), 0, 0, 1, 2);
    fileLayout->addWidget(FNameEdit1, 1, 0, 1, 2);
    fileLayout->addWidget(new QLabel(tr("ファイルサイズ："), FileBox->Body()), 2, 0);
    fileLayout->addWidget(new QLabel(tr("ファイル タイプ"), FileBox->Body()), 2, 1);
    fileLayout->addWidget(FSizeEdit1, 3, 0);
    fileLayout->addWidget(FTypeEdit, 3, 1);
    // Sizes are short, type names can be long: the type gets the more room.
    fileLayout->setColumnStretch(0, 2);
    fileLayout->setColumnStretch(1, 3);
    typeElision_ = TElidedField::Attach(FTypeEdit);

    HashBox = new TCollapsibleBox(tr("ハッシュ"), this);
    auto* hashLayout = new QVBoxLayout(HashBox->Body());
    hashLayout->setContentsMargins(6, 4, 6, 6);
    Memo1 = new QPlainTextEdit(HashBox->Body());
    Memo1->setReadOnly(true);
    Memo1->setWordWrapMode(QTextOption::WrapAnywhere);
    hashLayout->addWidget(Memo1);
    ExpectLabel = new QLabel(HashBox->Body());
    ExpectLabel->setObjectName(QStringLiteral("ExpectLabel"));
    ExpectLabel->setWordWrap(true);
    ExpectLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ExpectLabel->hide();
    hashLayout->addWidget(ExpectLabel);
    FailureLabel = new QLabel(HashBox->Body());
    FailureLabel->setObjectName(QStringLiteral("FailureLabel"));
    FailureLabel->setWordWrap(true);
    FailureLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FailureLabel->hide();
    hashLayout->addWidget(FailureLabel);

    for (QWidget* w : {static_cast<QWidget*>(FNameEdit1), static_cast<QWidget*>(FSizeEdit1),
                       static_cast<QWidget*>(FTypeEdit), static_cast<QWidget*>(Memo1)})
        OnLightColour(w);

    btn2 = new QToolButton(this);
    btn2->setAutoRaise(true);
    btn2->setIcon(gui::ImgList1().Icon(gui::img1::Clipboard));
    btn1 = new QPushButton(tr("閉じる"), this);
    connect(btn1, &QPushButton::clicked, this, &TViewForm::btn1Click);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btn2);
    bottom->addStretch(1);
    bottom->addWidget(btn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(FileBox);
    layout->addWidget(HashBox, 1);
    layout->addStretch(0);
    layout->addLayout(bottom);
}

void TViewForm::FormCreate(const DetailSource& row)
{
    FNameEdit1->setText(gui::DisplayString(row.path));
    FSizeEdit1->setText(QString::fromStdString(row.size));
    Memo1->setPlainText(QString::fromStdString(row.digest));
    HashBox->Header()->setText(HashCaption(tr("ハッシュ"), row.algorithm));
    if (!row.verdict.empty()) {
        // A break allowed inside the digest: it has no blanks.
        QString expected = QString::fromStdString(row.expected).toLower();
        for (qsizetype i = expected.size() - 16; i > 0; i -= 16) expected.insert(i, QChar(0x200B));
        ExpectLabel->setText(QString::fromStdString(row.verdict) + QLatin1Char('\n') +
                             tr("期待値 (%1): %2").arg(QString::fromStdString(row.expectedAlgorithm), expected));
        ExpectLabel->show();
    }
    if (!row.failure.empty()) {
        FailureLabel->setText(QString::fromStdString(row.failure));
        FailureLabel->show();
    }
    // Only the type is read anew; it stays empty for a file that is gone.
    if (QueryFileInfo(row.path).exists) FTypeEdit->setText(qt::FileTypeName(row.path));
    // Long texts show their beginning.
    for (QLineEdit* field : {FNameEdit1, FSizeEdit1, FTypeEdit}) field->setCursorPosition(0);
}

void TViewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (widened_) return;
    widened_ = true;
    // The type's column takes three fifths of what the window gains.
    WidenToShowWhole(*this, {typeElision_}, 0.6);
    // A verdict or a reason under the digest wraps: at the design height
    // its last lines were cut off, or the digest field gave up its room.
    // The window is made taller by what they need at its width, so the
    // digest field keeps the height it has without them.
    layout()->activate();
    const int spacing = std::max(0, HashBox->Body()->layout()->spacing());
    int needed = 0;
    for (QLabel* label : {ExpectLabel, FailureLabel})
        if (label->isVisibleTo(this)) needed += label->heightForWidth(label->width()) + spacing;
    if (needed > 0) resize(width(), std::max(height(), kDesignSize.height() + needed));
}

void TViewForm::btn1Click() { close(); }

}  // namespace kelvash::views
