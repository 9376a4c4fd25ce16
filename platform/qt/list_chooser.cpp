/*
 * A modal chooser made of a search field, a single-selection list and OK/cancel buttons. Selection
 * changes only through the user's clicks, the search text, or Up and Down in the search field.
 * Moving the current row in single-selection mode also selects it, and Selected reads that
 * selection. ChooseFromList runs the dialog on the stack and reads the selection only after
 * acceptance.
 */
#include "platform/qt/list_chooser.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/fonts.h"

namespace kelvash::qt {

TListChooser::TListChooser(const QString& caption, const QStringList& items, QWidget* parent)
    : QDialog(parent), search_(new QLineEdit(this)), list_(new QListWidget(this))
{
    setWindowTitle(caption);
    setFont(WindowFont());
    list_->addItems(items);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No row is current or selected at first, so accepting without a choice yields nothing.
    list_->setCurrentRow(-1);
    list_->clearSelection();

    auto* buttons = new QDialogButtonBox(this);
    // The OK label is the same in every language; only the cancel label goes through translation.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // textEdited fires only on the user's edits, not when the text is set from code.
    connect(search_, &QLineEdit::textEdited, this, &TListChooser::SelectFirstStartingWith);
    search_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(420, 260);
}

std::optional<int> TListChooser::Selected() const
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return list_->row(selected.front());
}

void TListChooser::SelectFirstStartingWith(const QString& text)
{
    // Erasing the whole search text leaves the selection where it was.
    if (text.isEmpty()) return;
    for (int i = 0; i < list_->count(); ++i) {
        // The first match in list order wins. When nothing matches, the selection is left
        // unchanged.
        if (list_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            list_->setCurrentRow(i);
            return;
        }
    }
}

bool TListChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int last = list_->count() - 1;
            const std::optional<int> now = Selected();
            // Down from row n goes to n+1 and Up goes to n-1. With nothing selected, Down picks
            // row 0 and Up the last row. For example, with 5 rows and row 4 selected, Down gives
            // 5, which the clamp turns back into 4.
            int row = key == Qt::Key_Down ? (now ? *now + 1 : 0) : (now ? *now - 1 : last);
            row = std::clamp(row, 0, last);
            if (last >= 0) list_->setCurrentRow(row);
            // Consuming the key keeps the line edit from acting on Up and Down.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<int> ChooseFromList(QWidget* parent, const QString& caption, const QStringList& items)
{
    TListChooser chooser(caption, items, parent);
    // Cancelling, or closing the window, gives nothing without reading the list.
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.Selected();
}

}  // namespace kelvash::qt
