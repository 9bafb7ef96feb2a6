#pragma once

#include "elevation/ElevationTile.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>

namespace kestrova {

// One 1° cell being loaded (from the disk cache or the network) by the first
// caller that asked for it, and awaited by every caller that asks meanwhile. Each
// of them holds an Interest for as long as it loads or waits; once every one of
// them has been stopped, transferStop() is requested, so that a download nobody
// waits for any more is abandoned.
// Threads: thread-safe (a monitor; the lock is never held while loading).
class CellLoad {
public:
    // A tile, or none for a cell the server has no data for (sea).
    using Outcome = std::optional<ElevationTile>;

    // Thrown to waiters of a load that ended without settling the cell (abandoned,
    // or a disk-only load that found no file): they ask for the cell again.
    struct Released {};

    explicit CellLoad(bool mayDownload) : mayDownload_(mayDownload) {}
    CellLoad(const CellLoad&) = delete;
    CellLoad& operator=(const CellLoad&) = delete;

    // Whether the loader may download the cell, or only reads the disk cache.
    bool mayDownload() const noexcept { return mayDownload_; }

    // A caller's wish for the cell, from construction until `stop` is requested or
    // the Interest ends, whichever comes first. Ending leaves too: a waiter woken by
    // its stop may end before its stop's callback has run, and a callback not yet
    // run is never run once its stop_callback is gone.
    class Interest {
    public:
        Interest(CellLoad& load, const std::stop_token& stop);
        Interest(const Interest&) = delete;
        Interest& operator=(const Interest&) = delete;
        ~Interest();

    private:
        struct Leave {
            Interest* interest;
            void operator()() const noexcept { interest->leaveOnce(); }
        };
        void leaveOnce() noexcept;

        CellLoad& load_;
        std::atomic<bool> left_{false};
        std::stop_callback<Leave> leave_;  // last: its callback may run in the constructor
    };

    // Requested once no interested caller is left; the loader's transfer watches it.
    std::stop_token transferStop() const noexcept { return transfer_.get_token(); }

    // The loader's ending, handed to every waiter: an outcome, an error, or none
    // (Released).
    void finish(Outcome outcome);
    void fail(std::exception_ptr error);
    void release();

    // Waits for the loader's ending: gives its outcome, rethrows its error, throws
    // Released, or throws CoverageCancelled once `stop` is requested first.
    Outcome wait(const std::stop_token& stop);

private:
    enum class State { loading, finished, failed, released };

    void join();
    void leave() noexcept;

    const bool mayDownload_;
    std::stop_source transfer_;
    std::mutex mutex_;
    std::condition_variable_any ended_;
    State state_ = State::loading;
    int interested_ = 0;
    Outcome outcome_;
    std::exception_ptr error_;
};

}  // namespace kestrova
