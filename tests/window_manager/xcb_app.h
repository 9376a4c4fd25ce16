// The application object of the window-manager tests (one for the whole
// program, on the X display run_under_openbox.sh started), and waiting
// while the window manager works.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace kelvash::test {

inline QApplication* XcbApp()
{
    static int argc = 1;
    static char name[] = "window_manager_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// Lets the window manager work until done() has held for half a second, or
// the time is up.
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer clock, held;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!done()) {
            held.invalidate();
        } else if (!held.isValid()) {
            held.start();
        } else if (held.elapsed() > 500) {
            return true;
        }
        QThread::msleep(5);
    }
    return false;
}

}  // namespace kelvash::test
