#include "platform/qt/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/whole_file.h"

namespace kelvash::qt {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signalPipe[2] = {-1, -1};
bool requested = false;

std::function<void()>& Handler()
{
    static std::function<void()> handler;
    return handler;
}

// Only async-signal-safe calls here; the loop picks the byte up. The next
// signal ends the process at once (whoever sends it does not want to wait),
// after removing the temporary file of a save under way.
void OnSignal(int)
{
    platform::RemoveUnfinishedFileOnTermination();
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

void QuitOnTerminationSignals()
{
    if (signalPipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        if (!requested) {
            requested = true;
            if (Handler()) Handler()();
        }
        // exit, not quit: quit would ask the windows to close, and the main
        // window would put its quit question to someone who is not there.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

void SetTerminationHandler(std::function<void()> handler)
{
    Handler() = std::move(handler);
    if (requested && Handler()) Handler()();
}

bool TerminationRequested() { return requested; }

}  // namespace kelvash::qt
