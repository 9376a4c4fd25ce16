// TMainForm's keyboard: the list's keys (Space, Enter, the pop-up keys),
// the commands the menus give shortcuts (a folder, select all, copy the
// digests), the pause before an algorithm reached with the arrow keys is
// computed, and the accessible names of the controls that show only a
// picture.
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "core/digest_copy.h"
#include "digest/algorithms.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::app {

namespace {

// Marks the arrow keys that move the choice of an algorithm while the
// radio button handles them, so the change they make can wait.
class TArrowSteps : public QObject {
public:
    TArrowSteps(QObject* parent, bool& byKey) : QObject(parent), byKey_(byKey) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: {
            byKey_ = true;
            watched->event(event);
            byKey_ = false;
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool& byKey_;
};

// A read-only field lets Delete through to the window, where it would
// delete rows: the field keeps it.
class TKeepDelete : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
            event->accept();
        return false;
    }
};

}  // namespace

void TMainForm::BuildKeyboard()
{
    algorithmPause_ = new QTimer(this);
    algorithmPause_->setSingleShot(true);
    connect(algorithmPause_, &QTimer::timeout, this, [this] { Run([this] { HashGropClick(); }); });
    auto* steps = new TArrowSteps(this, algorithmByKey_);
    for (QAbstractButton* item : HashGropItems->buttons()) item->installEventFilter(steps);
    DiffEdit->installEventFilter(new TKeepDelete(DiffEdit));
    ShowAlgorithmCaption();

    connect(NextGrid1, &TNextGrid::CheckKeyPressed, this, [this] { Run([this] { NextGrid1DblClick(); }); });
    connect(NextGrid1, &TNextGrid::OpenKeyPressed, this, [this] { Run([this] { RzToolButton3Click(); }); });

    // Names for the screen readers where a control shows only a picture.
    for (QToolButton* b : {btn1, btn2, btn4, btn5}) b->setAccessibleName(b->toolTip());
    btn6->setAccessibleName(tr("比較ウィンドウ"));
    NextGrid1->setAccessibleName(tr("ファイル リスト"));
    DiffEdit->setAccessibleName(tr("比較するファイルまたはハッシュ値"));
}

void TMainForm::AlgorithmChosen()
{
    if (algorithmByKey_) {
        algorithmPause_->start(kAlgorithmPauseMs);
        return;
    }
    algorithmPause_->stop();
    Run([this] { HashGropClick(); });
}

void TMainForm::ShowAlgorithmCaption()
{
    const std::optional<AlgorithmId> algorithm = ChosenAlgorithm();
    if (!algorithm) {
        NextGrid1Model->SetHashCaption({});
        return;
    }
    const std::string_view caption = AlgorithmOf(*algorithm).caption;
    NextGrid1Model->SetHashCaption(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TMainForm::OpenFolderClick()
{
    if (Busy()) return;
    const auto folder = dialogs_->OpenFolder(this);
    if (!folder || folder->empty()) return;
    NextGrid1Model->ClearRows();
    ExpandNames({*folder});
    FillList();
}

void TMainForm::SelectAllClick() { NextGrid1->selectAll(); }

void TMainForm::CopyDigestsClick()
{
    const std::string text = DigestsToCopy(files_.Rows(), NextGrid1->SelectedRows(), lowerCaseDigests_);
    if (text.empty()) return;
    QApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace kelvash::app
