#include "app/termination.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace nb {

namespace {

int wakeFds[2] = {-1, -1};
// Lock-free, so safe in a handler; a second thread's handler may run at the same moment.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
QPointer<QSocketNotifier> notifier;

// Only what is safe in a signal handler: note the signal, give all three their default
// action back (the next one ends the program), and one byte down the socket. While this
// runs the other two are blocked, so a second signal that is already pending meets the
// default action, not this handler.
void onSignal(int sig) {
    const int saved = errno;
    int none = 0;
    const bool first = caught.compare_exchange_strong(none, sig);
    for (int s : kSignals) {
        struct sigaction dfl = {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(s, &dfl, nullptr);
    }
    // Another thread took the first one a moment ago: this is the second.
    if (!first) {
        ::raise(sig);
        return;
    }
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[0], &byte, 1);
    errno = saved;
}

}  // namespace

void catchTerminationSignals() {
    static bool done = false;
    if (done) return;
    done = true;
    // Without the socket the handler still records the signal; the event loop then learns
    // of it from nothing, so the signals keep their default action instead.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0) return;
    sigset_t all;
    sigemptyset(&all);
    for (int sig : kSignals) sigaddset(&all, sig);
    for (int sig : kSignals) {
        struct sigaction old = {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa = {};
        sa.sa_handler = onSignal;
        sa.sa_mask = all;
        sa.sa_flags = SA_RESTART;
        ::sigaction(sig, &sa, nullptr);
    }
    // A parent may have left them blocked; they reach the handler all the same (one already
    // pending is handled here, before anything else runs).
    ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
}

int terminationSignal() { return caught.load(); }

void onTerminationSignal(QObject* context, std::function<void()> handler) {
    catchTerminationSignals();
    if (wakeFds[1] < 0) return;
    delete notifier.data();
    notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, context);
    QObject::connect(notifier.data(), &QSocketNotifier::activated, notifier.data(),
                     [handler = std::move(handler)] {
                         char buf[16];
                         while (::read(wakeFds[1], buf, sizeof buf) > 0) {
                         }
                         handler();
                     });
}

}  // namespace nb
