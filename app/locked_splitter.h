// RzSplitter1: two panes side by side with a 7-pixel bar between them that
// cannot be dragged. A hot spot in the middle of the bar collapses the left
// pane and restores it.
#pragma once

#include <QWidget>

namespace kelvash::app {

class TLockedSplitter : public QWidget {
    Q_OBJECT
public:
    TLockedSplitter(QWidget* left, QWidget* right, QWidget* parent = nullptr);

    bool Collapsed() const;
    void SetCollapsed(bool collapsed);
    // The bar between the panes (for tests and screenshots).
    QWidget* Bar() const { return bar_; }
    // The hot spot in the bar's coordinates.
    QRect HotSpot() const;

private:
    QWidget* left_;
    QWidget* bar_;
};

}  // namespace kelvash::app
