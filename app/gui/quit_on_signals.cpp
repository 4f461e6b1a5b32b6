/*
 * Turns SIGTERM and SIGINT into an orderly Qt quit through a self-pipe. The handler writes the
 * signal number as one byte into a socket pair. A socket notifier on the read end, owned by the
 * application object, empties it on the event loop, restores the default actions and calls quit.
 */
#include "app/gui/quit_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrilo {

namespace {

// The read end is 0 and the write end is 1; the read end stays -1 until set up, so a second call
// returns at once.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const char byte = char(number);
    // Nothing else is safe in a signal handler; a full pipe means a quit is already on its way.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals() {
    if (signalPipe[0] >= 0) return;
    // Non-blocking, so the handler's write never waits and the read loop below stops once the pair
    // is empty; if the pair cannot be made, no handler is installed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace tavrilo
