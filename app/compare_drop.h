// Drop2: what the comparison field DiffEdit takes. Dropped local files and
// folders, or a digest as text: dropped, pasted with Ctrl+V, or through
// "貼り付けて比較" in the field's context menu.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QLineEdit;

namespace kelvash::app {

class TCompareDrop : public QObject {
    Q_OBJECT
public:
    // Makes field a drop target and watches its keys and context menu.
    explicit TCompareDrop(QLineEdit* field);
    // While refused (digests run) nothing can be dropped on the field: a
    // drop taken now would be compared only after they end.
    void SetRefused(bool refused) { refused_ = refused; }

signals:
    // The dropped names as the file system's bytes, in the drop's order
    // (empty when a drop of URLs named no local file).
    void FilesDropped(const std::vector<std::string>& paths);
    // Text dropped or pasted on the field.
    void TextGiven(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PasteClipboard();

    QLineEdit* field_;
    bool refused_ = false;
};

}  // namespace kelvash::app
