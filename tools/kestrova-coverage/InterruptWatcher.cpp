#include "InterruptWatcher.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace kestrova {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Blocks the stop signals in the calling thread and gives a signalfd that reads them.
int blockedStopSignals() {
    const sigset_t set = stopSignals();
    if (const int error = pthread_sigmask(SIG_BLOCK, &set, nullptr); error != 0) {
        throw std::system_error(error, std::generic_category(), "pthread_sigmask");
    }
    const int signals = signalfd(-1, &set, SFD_CLOEXEC);
    if (signals < 0) fail("signalfd");
    return signals;
}

int wakeEvent() {
    const int wake = eventfd(0, EFD_CLOEXEC);
    if (wake < 0) fail("eventfd");
    return wake;
}

}  // namespace

// A member made before a later one fails is closed by its own destructor.
InterruptWatcher::InterruptWatcher()
    : signals_(blockedStopSignals()), wake_(wakeEvent()), watcher_(&InterruptWatcher::watch, this) {}

InterruptWatcher::~InterruptWatcher() {
    const std::uint64_t one = 1;
    while (write(wake_.get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
    watcher_.join();
}

void InterruptWatcher::watch() {
    pollfd watched[2] = {{signals_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;  // nothing more can be watched; the run goes on unstopped
        }
        if (watched[1].revents != 0) return;
        if (watched[0].revents != 0) {
            signalfd_siginfo info;
            if (read(signals_.get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) stop_.request_stop();
        }
    }
}

}  // namespace kestrova
