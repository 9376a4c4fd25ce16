// A termination signal ends the message loop, not the process.
#include <QEventLoop>
#include <QTimer>
#include <csignal>

#include "platform/qt/termination_signals.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

TEST(TerminationSignals, EndTheLoopSoTheProgramEndsAsAfterItsWindowClosed)
{
    App();
    qt::QuitOnTerminationSignals();
    QEventLoop loop;
    QTimer::singleShot(0, [] { std::raise(SIGHUP); });
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
}

}  // namespace
}  // namespace kelvash::test
