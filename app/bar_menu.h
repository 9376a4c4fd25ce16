// A flat menu with a vertical side bar at its left captioned with the
// program's name, reading from bottom to top.
#pragma once

#include <QMenu>

namespace kelvash::app {

class TBarMenu : public QMenu {
    Q_OBJECT
public:
    explicit TBarMenu(const QString& title, QWidget* parent = nullptr);

    static constexpr int kBarWidth = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kelvash::app
