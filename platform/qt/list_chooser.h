// A modal list to pick one entry from: a search field over the list that
// selects the first entry beginning with the typed text (without regard to
// case) and moves the selection with Up and Down, and "OK" / "キャンセル".
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QLineEdit;
class QListWidget;

namespace kelvash::qt {

class TListChooser : public QDialog {
    Q_OBJECT
public:
    TListChooser(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    QLineEdit* SearchField() const { return search_; }
    QListWidget* List() const { return list_; }
    // The selected entry's index; nothing when none is selected.
    std::optional<int> Selected() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectFirstStartingWith(const QString& text);

    QLineEdit* search_;
    QListWidget* list_;
};

// Shows the chooser; the index confirmed with "OK", or nothing when the
// user cancels or confirms with no entry selected.
std::optional<int> ChooseFromList(QWidget* parent, const QString& caption, const QStringList& items);

}  // namespace kelvash::qt
