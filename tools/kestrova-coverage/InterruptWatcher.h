#pragma once

#include "base/FileDescriptor.h"

#include <stop_token>
#include <thread>

namespace kestrova {

// Turns Ctrl+C (SIGINT) and SIGTERM into a stop request. The constructor blocks
// both signals in the calling thread, so every thread started after it inherits
// the block, and a watcher thread reads them from a signalfd: no signal handler
// runs, so nothing happens in signal context and no process-wide flag is needed.
// Construct it on the main thread before any other thread starts (a thread
// started earlier would still die of the signal). The destructor wakes and joins
// the watcher; the signals stay blocked, as the process is about to end and a
// late Ctrl+C must not cut short the files being finished.
// Threads: token() may be used from any thread; the object itself from its owner's.
class InterruptWatcher {
public:
    // Throws std::system_error when the signals can't be blocked or watched.
    InterruptWatcher();
    ~InterruptWatcher();
    InterruptWatcher(const InterruptWatcher&) = delete;
    InterruptWatcher& operator=(const InterruptWatcher&) = delete;

    // Requested at the first SIGINT or SIGTERM.
    std::stop_token token() const { return stop_.get_token(); }

private:
    void watch();

    std::stop_source stop_;
    FileDescriptor signals_;  // the signalfd
    FileDescriptor wake_;     // an eventfd that ends the watcher
    std::thread watcher_;
};

}  // namespace kestrova
