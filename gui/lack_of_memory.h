// Running out of memory ends the window program with a message on standard
// error and exit status 1, wherever it happens: a command, an event, the
// start-up. Nothing after a failed allocation can be trusted to show a box
// or to finish what it was doing.
#pragma once

#include <QApplication>

namespace kelvash::gui {

// Writes the message without allocating and ends the process at once.
[[noreturn]] void EndForLackOfMemory() noexcept;

// The application object: an event whose handler runs out of memory ends
// the program as above instead of leaving through Qt's event dispatch
// (which ends in an abort).
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kelvash::gui
