#include "support/FakeElevationSources.h"

#include <thread>

namespace kestrova::testing {

double FailingElevation::elevationMeters(const GeoCoordinate& at) {
    if (fails_(at)) throw FakeElevationFailure(message_);
    return inner_->elevationMeters(at);
}

double ScramblingElevation::elevationMeters(const GeoCoordinate& at) {
    // A cheap deterministic scramble of the pause; which call gets which pause
    // depends on arrival order, which is all the tests need.
    const unsigned n = calls_.fetch_add(1, std::memory_order_relaxed);
    const auto range = static_cast<unsigned>(maxDelay_.count()) + 1;
    std::this_thread::sleep_for(std::chrono::microseconds((n * 2654435761u) % range));
    return inner_->elevationMeters(at);
}

}  // namespace kestrova::testing
