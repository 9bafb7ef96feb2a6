#include "engine/CoverageCalculator.h"

#include "CalculatorTestSite.h"
#include "engine/CoverageCancelled.h"
#include "engine/SimpleLOSModel.h"
#include "support/FakeElevationSources.h"
#include "support/ProgressLog.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

namespace kestrova {
namespace {

using namespace kestrova::testing;
using namespace std::chrono_literals;
using testing::ProgressLog;

// Flat ground that takes a while to answer, so that other workers still hold
// bearings whenever one of them reports progress.
std::shared_ptr<CountingElevation> slowFlatGround() {
    return std::make_shared<CountingElevation>(std::make_shared<FunctionElevation>([](const GeoCoordinate&) {
        std::this_thread::sleep_for(100us);
        return 0.0;
    }));
}

CoverageCalculator fan(std::shared_ptr<ElevationProviding> provider, int workers = 4) {
    CoverageCalculator calculator(std::move(provider), testing::workerCount());
    calculator.bearingCount = 24;
    calculator.samplesPerBearing = 20;
    calculator.workerCount = workers;
    return calculator;
}

// After the call has returned, no worker may still be sampling for it.
void expectNoSamplingAfterReturn(const CountingElevation& elevation) {
    const long atReturn = elevation.calls();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(elevation.calls(), atReturn) << "a bearing was still being sampled after the call returned";
}

TEST(CoverageCalculatorStop, AThrowingProgressIsTheRunsErrorAndNoBearingOutlivesTheCall) {
    const auto elevation = slowFlatGround();
    try {
        (void)fan(elevation).computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands, {},
                                             [&](double) { throw std::runtime_error("window closed"); });
        ADD_FAILURE() << "the calculation returned a result";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "window closed");
    }
    expectNoSamplingAfterReturn(*elevation);
}

// A fan of 24 bearings on flat ground, quick enough to run many times.
CoverageCalculator quickFan(int workers) {
    CoverageCalculator calculator = fan(std::make_shared<FlatElevation>(0.0), workers);
    calculator.samplesPerBearing = 10;
    return calculator;
}

class CoverageCalculatorFanOut : public ::testing::TestWithParam<int> {};

TEST_P(CoverageCalculatorFanOut, ReportsEveryBearingOnTheCallingThreadUpToTheEnd) {
    const CoverageCalculator calculator = quickFan(GetParam());
    for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
        ProgressLog log;
        const CoverageResult result = calculator.computeCoverage(calculatorTestStation(), SimpleLOSModel(),
                                                                 calculatorTestBands, {}, std::ref(log));
        EXPECT_EQ(result.bearingSamples.size(), 24u);
        log.expectSteady(1.0 / 24.0);
        EXPECT_EQ(log.last(), 1.0);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_P(CoverageCalculatorFanOut, AStopFromAReportThrowsAndNothingIsReportedAfterIt) {
    const CoverageCalculator calculator = quickFan(GetParam());
    // The first report at or above the fraction asks for the stop: midway, and at
    // the last report before the end, when every bearing may be done or in hand.
    for (const double atReport : {0.5, 23.0 / 24.0}) {
        SCOPED_TRACE(atReport);
        for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
            std::stop_source stop;
            ProgressLog log(&stop);
            EXPECT_THROW((void)calculator.computeCoverage(
                             calculatorTestStation(), SimpleLOSModel(), calculatorTestBands, {},
                             [&](double fraction) {
                                 log(fraction);
                                 if (fraction >= atReport) stop.request_stop();
                             },
                             stop.get_token()),
                         CoverageCancelled);
            log.expectSteady(1.0 / 24.0);
            EXPECT_FALSE(log.reportedTheEnd());
            if (::testing::Test::HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CoverageCalculatorStop, CoverageCalculatorFanOut,
                         ::testing::ValuesIn(testing::fanOutWorkerCounts),
                         [](const auto& info) { return std::to_string(info.param) + "Workers"; });

TEST(CoverageCalculatorStop, AllocationFailureInProgressIsRethrownUnchanged) {
    const auto elevation = slowFlatGround();
    EXPECT_THROW((void)fan(elevation).computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands,
                                                      {}, [](double) { throw std::bad_alloc(); }),
                 std::bad_alloc);
    expectNoSamplingAfterReturn(*elevation);
}

TEST(CoverageCalculatorStop, AStopRequestedBeforeTheCallStartsNoBearing) {
    const auto elevation = slowFlatGround();
    std::stop_source stop;
    stop.request_stop();
    int reports = 0;
    EXPECT_THROW((void)fan(elevation).computeCoverage(
                     calculatorTestStation(), SimpleLOSModel(), calculatorTestBands, {}, [&](double) { ++reports; },
                     stop.get_token()),
                 CoverageCancelled);
    EXPECT_EQ(elevation->calls(), 0);
    EXPECT_EQ(reports, 0);
}

TEST(CoverageCalculatorStop, AStopEndsTheRunWithinTheSampleEachWorkerHasInHand) {
    for (int workers : {1, 2, 4}) {
        SCOPED_TRACE(workers);
        const auto elevation = slowFlatGround();
        std::stop_source stop;
        std::atomic<long> callsAtStop{-1};
        std::atomic<int> reportsAfterStop{0};
        EXPECT_THROW((void)fan(elevation, workers)
                         .computeCoverage(
                             calculatorTestStation(), SimpleLOSModel(), calculatorTestBands, {},
                             [&](double fraction) {
                                 if (stop.stop_requested()) ++reportsAfterStop;
                                 if (fraction >= 3.0 / 24.0 && !stop.stop_requested()) {
                                     callsAtStop = elevation->calls();
                                     stop.request_stop();
                                 }
                             },
                             stop.get_token()),
                     CoverageCancelled);
        ASSERT_GE(callsAtStop.load(), 0);
        // Each worker finishes at most the elevation request it is waiting for (and
        // the caller one more, had it stood in for helpers slow to start).
        EXPECT_LE(elevation->calls() - callsAtStop.load(), workers == 1 ? 1 : workers + 1);
        EXPECT_EQ(reportsAfterStop.load(), 0);
        expectNoSamplingAfterReturn(*elevation);
    }
}

// Holds every elevation request until released, like a stalled download.
class HeldElevation final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate&) override {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
        return 0.0;
    }
    void waitForWaiters(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ >= count; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    int waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool released_ = false;
};

TEST(CoverageCalculatorStop, AStopFromAnotherThreadEndsARunWaitingForTerrain) {
    const auto held = std::make_shared<HeldElevation>();
    const auto calculator = fan(held, 2);
    std::stop_source stop;
    std::jthread canceller([&] {
        held->waitForWaiters(2);  // both workers are inside a request
        stop.request_stop();
        held->release();
    });
    EXPECT_THROW((void)calculator.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands, {},
                                                  {}, stop.get_token()),
                 CoverageCancelled);
    EXPECT_EQ(held->waiting(), 2);
}

TEST(CoverageCalculatorStop, AStopRequestedAfterTheLastBearingChangesNothing) {
    const auto calculator = fan(std::make_shared<FlatElevation>(0.0));
    std::stop_source stop;
    const auto result = calculator.computeCoverage(
        calculatorTestStation(), SimpleLOSModel(), calculatorTestBands, {},
        [&](double fraction) {
            if (fraction == 1.0) stop.request_stop();
        },
        stop.get_token());
    EXPECT_EQ(result.bearingSamples.size(), 24u);
}

}  // namespace
}  // namespace kestrova
