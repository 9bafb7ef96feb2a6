#pragma once

#include "support/FanOutCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace kestrova::testing {

// Records the fractions a run reports, and checks them against what every
// fan-out promises: on the thread that made the log (the caller), strictly
// rising in steps no larger than `maxStep`, none after `stop` was requested.
// Threads: reports may come from any thread (a wrong one is itself recorded).
class ProgressLog {
public:
    explicit ProgressLog(const std::stop_source* stop = nullptr) : caller_(std::this_thread::get_id()), stop_(stop) {}

    void operator()(double fraction) {
        const std::lock_guard lock(mutex_);
        offCaller_ = offCaller_ || std::this_thread::get_id() != caller_;
        afterStop_ = afterStop_ || (stop_ && stop_->stop_requested());
        fractions_.push_back(fraction);
    }

    void expectSteady(double maxStep) const {
        const std::lock_guard lock(mutex_);
        EXPECT_FALSE(offCaller_) << "a report came from another thread than the caller's";
        EXPECT_FALSE(afterStop_) << "a report came after the stop";
        double before = 0.0;
        for (const double fraction : fractions_) {
            EXPECT_GT(fraction, before) << "reports: " << text();
            EXPECT_LE(fraction - before, maxStep + 1e-9) << "reports: " << text();
            before = fraction;
        }
    }

    double last() const {
        const std::lock_guard lock(mutex_);
        return fractions_.empty() ? 0.0 : fractions_.back();
    }
    bool reportedTheEnd() const {
        const std::lock_guard lock(mutex_);
        return std::find(fractions_.begin(), fractions_.end(), 1.0) != fractions_.end();
    }
    std::size_t size() const {
        const std::lock_guard lock(mutex_);
        return fractions_.size();
    }

private:
    std::string text() const {
        std::string all;
        for (const double fraction : fractions_) all += std::to_string(fraction) + " ";
        return all;
    }

    mutable std::mutex mutex_;
    const std::thread::id caller_;
    const std::stop_source* const stop_;
    std::vector<double> fractions_;
    bool offCaller_ = false;
    bool afterStop_ = false;
};

}  // namespace kestrova::testing
