// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C in the terminal) end the
// message loop instead of the process, so the program ends as it does when
// its window closes: the window is destroyed and the settings file written.
#pragma once

namespace kelvash::qt {

// Call once, after the application object exists.
void QuitOnTerminationSignals();

}  // namespace kelvash::qt
