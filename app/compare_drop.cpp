#include "app/compare_drop.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <memory>

#include "platform/qt/dropped_paths.h"

namespace kelvash::app {

namespace {

bool Takes(const QMimeData* data) { return data && (data->hasUrls() || data->hasText()); }

}  // namespace

TCompareDrop::TCompareDrop(QLineEdit* field) : QObject(field), field_(field)
{
    field_->setAcceptDrops(true);
    field_->installEventFilter(this);
}

void TCompareDrop::PasteClipboard()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty()) emit TextGiven(text);
}

bool TCompareDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != field_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!refused_ && Takes(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        if (refused_ || !Takes(data)) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Files win over text: a file manager sends both. A drop of URLs
        // that names no local file still comes as a drop without files.
        // The comparison runs after the drop has finished, so the program
        // the drop came from is not held while a digest is computed.
        if (data->hasUrls()) {
            const std::vector<std::string> paths = qt::LocalPathsOf(*data);
            QTimer::singleShot(0, this, [this, paths] { emit FilesDropped(paths); });
        } else {
            const QString text = data->text();
            QTimer::singleShot(0, this, [this, text] { emit TextGiven(text); });
        }
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            PasteClipboard();
            return true;
        }
        return false;
    case QEvent::ContextMenu: {
        // Qt's own menu would speak the session's language: this one is ours.
        auto menu = std::make_unique<QMenu>();
        QAction* copy = menu->addAction(tr("コピー (&C)"), field_, &QLineEdit::copy);
        copy->setEnabled(field_->hasSelectedText());
        menu->addAction(tr("すべて選択 (&A)"), field_, &QLineEdit::selectAll);
        menu->addSeparator();
        QAction* paste = menu->addAction(tr("貼り付けて比較"));
        paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
        connect(paste, &QAction::triggered, this, &TCompareDrop::PasteClipboard);
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    default: return false;
    }
}

}  // namespace kelvash::app
