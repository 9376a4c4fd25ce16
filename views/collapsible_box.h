// A group box whose contents fold away under its caption and come back
// with a click on it.
#pragma once

#include <QWidget>

class QToolButton;

namespace kelvash::views {

class TCollapsibleBox : public QWidget {
    Q_OBJECT
public:
    TCollapsibleBox(const QString& caption, QWidget* parent = nullptr);

    // What the box holds; give it a layout.
    QWidget* Body() const { return body_; }
    QToolButton* Header() const { return header_; }
    bool Expanded() const;
    void SetExpanded(bool expanded);
    // Opened, the box makes its window taller by what the contents add, so
    // the window's other parts keep their sizes (left to the layout, the
    // window grows only to its least size, and the others give up room).
    void SetGrowsWindow(bool on) { growsWindow_ = on; }

private:
    QToolButton* header_;
    QWidget* body_;
    bool growsWindow_ = false;
};

}  // namespace kelvash::views
