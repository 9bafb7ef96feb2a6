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

}  // namespace

InterruptWatcher::InterruptWatcher() {
    const sigset_t set = stopSignals();
    if (const int error = pthread_sigmask(SIG_BLOCK, &set, nullptr); error != 0) {
        throw std::system_error(error, std::generic_category(), "pthread_sigmask");
    }
    signals_ = signalfd(-1, &set, SFD_CLOEXEC);
    if (signals_ < 0) fail("signalfd");
    wake_ = eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0) {
        close(signals_);
        fail("eventfd");
    }
    try {
        watcher_ = std::thread(&InterruptWatcher::watch, this);
    } catch (...) {
        close(signals_);
        close(wake_);
        throw;
    }
}

InterruptWatcher::~InterruptWatcher() {
    const std::uint64_t one = 1;
    while (write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    watcher_.join();
    close(signals_);
    close(wake_);
}

void InterruptWatcher::watch() {
    pollfd watched[2] = {{signals_, POLLIN, 0}, {wake_, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;  // nothing more can be watched; the run goes on unstopped
        }
        if (watched[1].revents != 0) return;
        if (watched[0].revents != 0) {
            signalfd_siginfo info;
            if (read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) stop_.request_stop();
        }
    }
}

}  // namespace kestrova
