// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C in the terminal) end the
// message loop instead of the process, so the program ends as it does when
// its window closes: the window is destroyed and the settings file written.
// No one may be left to answer a box then, so the program says what went
// wrong on standard error. A second signal ends the process at once.
#pragma once

#include <functional>

namespace kelvash::qt {

// Call once, after the application object exists.
void QuitOnTerminationSignals();

// Runs on the loop's thread when the first signal arrives, before the loop
// ends; replaces the handler set before. Set after a signal has already
// arrived, it runs at once.
void SetTerminationHandler(std::function<void()> handler);

// True once a termination signal has arrived: the message loop must not
// start (again).
bool TerminationRequested();

}  // namespace kelvash::qt
