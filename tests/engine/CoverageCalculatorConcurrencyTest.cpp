#include "engine/CoverageCalculator.h"

#include "CalculatorTestSite.h"
#include "engine/SimpleLOSModel.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <thread>

namespace kestrova {
namespace {

using namespace kestrova::testing;
using namespace std::chrono_literals;

// Rolling hills, different on every bearing.
double hills(const GeoCoordinate& at) {
    return 300.0 + 80.0 * std::sin((at.latitude - calculatorTestSite.latitude) * 900.0)
           + 60.0 * std::cos((at.longitude - calculatorTestSite.longitude) * 700.0);
}

CoverageCalculator smallFan(std::shared_ptr<ElevationProviding> provider) {
    CoverageCalculator calculator(std::move(provider), testing::workerCount());
    calculator.bearingCount = 24;
    calculator.samplesPerBearing = 30;
    calculator.workerCount = 4;
    return calculator;
}

TEST(CoverageCalculatorConcurrency, OutOfOrderAnswersGiveTheSameResultAsOneThread) {
    auto reference = smallFan(std::make_shared<FunctionElevation>(hills));
    reference.workerCount = 1;
    const auto expected = reference.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands);

    const auto scrambled = smallFan(std::make_shared<ScramblingElevation>(std::make_shared<FunctionElevation>(hills),
                                                                          std::chrono::microseconds(100)));
    const auto result = scrambled.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands);
    EXPECT_EQ(result, expected);
    // The terrain really differs between bearings, so a mix-up would show.
    EXPECT_NE(expected.bearingSamples[0].bandBoundaries, expected.bearingSamples[7].bandBoundaries);
}

TEST(CoverageCalculatorConcurrency, ProgressIsReportedOnceAtATimeInIncreasingOrder) {
    const auto calculator = smallFan(std::make_shared<ScramblingElevation>(std::make_shared<FlatElevation>(0.0),
                                                                           std::chrono::microseconds(50)));
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<double> reports;  // written only inside progress, which never overlaps itself
    (void)calculator.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands, {},
                                     [&](double fraction) {
                                         if (inside.fetch_add(1) != 0) overlapped = true;
                                         reports.push_back(fraction);
                                         std::this_thread::sleep_for(std::chrono::microseconds(20));
                                         inside.fetch_sub(1);
                                     });
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(reports.size(), 24u);
    for (std::size_t k = 0; k < reports.size(); ++k) EXPECT_EQ(reports[k], static_cast<double>(k + 1) / 24.0);
}

TEST(CoverageCalculatorConcurrency, FirstFailureIsRethrownAndNoResultIsProduced) {
    // Only the bearings around due east fail (bearing 90 is the seventh of 24).
    auto failing = std::make_shared<FailingElevation>(
        std::make_shared<FlatElevation>(0.0),
        [](const GeoCoordinate& at) {
            return at.longitude > calculatorTestSite.longitude + 0.01
                   && std::abs(at.latitude - calculatorTestSite.latitude) < 0.01;
        },
        "tile N47E008 could not be read");
    const auto calculator = smallFan(failing);
    std::atomic<int> reports{0};
    std::atomic<bool> finished{false};
    try {
        (void)calculator.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands, {},
                                         [&](double fraction) {
                                             ++reports;
                                             if (fraction == 1.0) finished = true;
                                         });
        ADD_FAILURE() << "the calculation returned a result";
    } catch (const FakeElevationFailure& failure) {
        EXPECT_STREQ(failure.what(), "tile N47E008 could not be read");
    }
    EXPECT_LT(reports.load(), 24);
    EXPECT_FALSE(finished);
}

// Bearing 0 fails first; another bearing, already inside a request, fails later
// with a different error. The run must report the first one.
class TwoFailures final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate& at) override {
        if (at == calculatorTestSite) return 0.0;
        std::unique_lock lock(mutex_);
        if (std::abs(at.longitude - calculatorTestSite.longitude) < 1e-9 && at.latitude > calculatorTestSite.latitude) {
            // Due north: wait (boundedly) until another bearing is inside a request.
            changed_.wait_for(lock, 5s, [&] { return othersWaiting_ > 0; });
            firstThrown_ = true;
            changed_.notify_all();
            throw FakeElevationFailure("first failure");
        }
        ++othersWaiting_;
        changed_.notify_all();
        changed_.wait_for(lock, 5s, [&] { return firstThrown_; });
        lock.unlock();
        std::this_thread::sleep_for(20ms);  // the first failure is recorded by now
        throw FakeElevationFailure("later failure");
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int othersWaiting_ = 0;
    bool firstThrown_ = false;
};

TEST(CoverageCalculatorConcurrency, ALaterFailureNeverReplacesTheFirst) {
    CoverageCalculator calculator(std::make_shared<TwoFailures>(), testing::workerCount());
    calculator.bearingCount = 4;
    calculator.samplesPerBearing = 5;
    calculator.workerCount = 2;
    try {
        (void)calculator.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands);
        ADD_FAILURE() << "the calculation returned a result";
    } catch (const FakeElevationFailure& failure) {
        EXPECT_STREQ(failure.what(), "first failure");
    }
}

TEST(CoverageCalculatorConcurrency, FailureEverywhereStopsHandingOutBearingsAndNeverHangs) {
    for (int workers : {1, 2, 16}) {
        SCOPED_TRACE(workers);
        auto counting = std::make_shared<CountingElevation>(std::make_shared<FailingElevation>(
            std::make_shared<FlatElevation>(0.0), [](const GeoCoordinate& at) { return !(at == calculatorTestSite); }));
        CoverageCalculator calculator(counting, testing::workerCount());
        calculator.bearingCount = 8;  // fewer bearings than some worker counts
        calculator.workerCount = workers;
        EXPECT_THROW((void)calculator.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands),
                     FakeElevationFailure);
        // Each worker gets through at most one bearing, which fails at its second sample.
        EXPECT_LE(counting->calls(), 2L * std::min(workers, 8));
    }
}

TEST(CoverageCalculatorConcurrency, OneCalculatorRunsSeveralCalculationsAtOnce) {
    const auto calculator = smallFan(std::make_shared<FunctionElevation>(hills));
    CoverageResult first, second;
    {
        std::jthread a([&] {
            first = calculator.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands);
        });
        std::jthread b([&] {
            second = calculator.computeCoverage(calculatorTestStation(), SimpleLOSModel(), calculatorTestBands);
        });
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.bearingSamples.size(), 24u);
}

}  // namespace
}  // namespace kestrova
