// A read-only one-line field whose text may be longer than the field: cut,
// it shows its beginning up to an ellipsis, and its tooltip gives the whole
// text (after the field's own hint, when it has one). With the focus the
// field is an ordinary line edit again, to scroll through or copy from.
#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>

class QLineEdit;
class QWidget;

namespace kelvash::views {

class TElidedField : public QObject {
    Q_OBJECT
public:
    // Watches field from now on; its tooltip now is its hint.
    static TElidedField* Attach(QLineEdit* field);

    // The text does not fit the field's width.
    bool Cut() const { return Shortfall() > 0; }
    // The pixels of width the field lacks to show its whole text.
    int Shortfall() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TElidedField(QLineEdit* field);
    void ShowTip();
    void Paint();

    QLineEdit* field_;
    QString hint_;
};

// Widens window, once laid out, as far as fields need to show their whole
// texts, when they take share of the width it gains; never past twice its
// width now nor past its screen. A text still too long stays cut.
void WidenToShowWhole(QWidget& window, std::initializer_list<const TElidedField*> fields, double share);

}  // namespace kelvash::views
