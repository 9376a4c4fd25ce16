// Looking into a window shown modally by a command, then closing it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kelvash::test {

// Once the command's modal window shows, runs inspect on it and closes it.
// The command must be started right after; when it shows no window,
// inspect never runs.
inline void WhenModalShows(std::function<void(QWidget*)> inspect)
{
    QTimer::singleShot(0, [inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        inspect(modal);
        modal->close();
    });
}

}  // namespace kelvash::test
