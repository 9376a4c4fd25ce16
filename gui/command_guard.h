// A command that fails ends there: its exception is shown in the error box
// and the program goes on, as the message loop of a Windows program does.
#pragma once

#include <exception>
#include <utility>

class QWidget;

namespace kelvash::qt {
class IUserDialogs;
}

namespace kelvash::gui {

// Shows the exception in the error box (text with the "." rule); running
// out of memory ends the program (lack_of_memory.h).
void ShowFailure(qt::IUserDialogs& dialogs, QWidget* parent, std::exception_ptr failure);

// Runs command(); an exception that leaves it is shown, never rethrown
// (Qt's event dispatch must not see it).
template <class Command>
void RunGuarded(qt::IUserDialogs& dialogs, QWidget* parent, Command&& command) noexcept
{
    try {
        std::forward<Command>(command)();
    } catch (...) {
        ShowFailure(dialogs, parent, std::current_exception());
    }
}

}  // namespace kelvash::gui
