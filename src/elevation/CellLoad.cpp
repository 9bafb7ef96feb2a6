#include "elevation/CellLoad.h"

#include "engine/CoverageCancelled.h"

namespace kestrova {

CellLoad::Interest::Interest(CellLoad& load, const std::stop_token& stop)
    // Joins before the callback exists: a token already stopped leaves at once.
    : load_(load), leave_((load.join(), stop), Leave{this}) {}

CellLoad::Interest::~Interest() { leaveOnce(); }

void CellLoad::Interest::leaveOnce() noexcept {
    if (!left_.exchange(true)) load_.leave();
}

void CellLoad::join() {
    const std::lock_guard lock(mutex_);
    ++interested_;
}

void CellLoad::leave() noexcept {
    bool last = false;
    {
        const std::lock_guard lock(mutex_);
        last = --interested_ == 0 && state_ == State::loading;
    }
    if (last) transfer_.request_stop();
}

void CellLoad::finish(Outcome outcome) {
    {
        const std::lock_guard lock(mutex_);
        outcome_ = std::move(outcome);
        state_ = State::finished;
    }
    ended_.notify_all();
}

void CellLoad::fail(std::exception_ptr error) {
    {
        const std::lock_guard lock(mutex_);
        error_ = std::move(error);
        state_ = State::failed;
    }
    ended_.notify_all();
}

void CellLoad::release() {
    {
        const std::lock_guard lock(mutex_);
        state_ = State::released;
    }
    ended_.notify_all();
}

CellLoad::Outcome CellLoad::wait(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    if (!ended_.wait(lock, stop, [this] { return state_ != State::loading; })) throw CoverageCancelled{};
    switch (state_) {
    case State::finished: return outcome_;
    case State::failed: std::rethrow_exception(error_);
    case State::released:
    case State::loading: break;
    }
    throw Released{};
}

}  // namespace kestrova
