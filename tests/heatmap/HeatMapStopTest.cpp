#include "heatmap/HeatMapCalculator.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "engine/CoverageCancelled.h"
#include "support/FakeElevationSources.h"
#include "support/ProgressLog.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace kestrova {
namespace {

CBSetup whipSetup() {
    return CBSetup(CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate, std::nullopt,
                   4.0, CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
}

// Terrain whose cell never arrives: every read waits until its stop is requested.
class NeverArrivingTerrain final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate& at) override { return readingUnlessStopped(at, {}).meters; }
    ElevationReading readingUnlessStopped(const GeoCoordinate&, const std::stop_token& stop) override {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        std::condition_variable_any stopped;
        stopped.wait(lock, stop, [] { return false; });
        throw CoverageCancelled{};
    }
    void awaitFirstRead() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ > 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
};

TEST(HeatMapStop, AStopEndsAWaitForTerrain) {
    NeverArrivingTerrain terrain;
    std::stop_source stop;
    const CBSetup setup = whipSetup();
    auto run = std::async(std::launch::async, [&] {
        return HeatMapCalculator(testing::workerCount())
            .compute(setup, setup.siteParameters({36.5, -118.5}, 5.0, 2.0, 0.0), {}, terrain, {}, stop.get_token());
    });
    terrain.awaitFirstRead();
    stop.request_stop();
    EXPECT_THROW(run.get(), CoverageCancelled);
}

TEST(HeatMapStop, AStopMidwayEndsTheRunWithNoReportAfterIt) {
    testing::FlatElevation ground(0.0);
    const CBSetup setup = whipSetup();
    for (const HeatMapModel model : {HeatMapModel::cbLineOfSight, HeatMapModel::itm}) {
        SCOPED_TRACE(static_cast<int>(model));
        std::stop_source stop;
        double last = 0.0;
        bool reportedAfterStop = false;
        HeatMapInputs inputs;
        inputs.model = model;
        inputs.postSpacingArcSeconds = 3.0;
        EXPECT_THROW(HeatMapCalculator(testing::workerCount())
                         .compute(
                             setup, setup.siteParameters({36.5, -118.5}, 12.0, 2.0, 0.0), inputs, ground,
                             [&](double fraction) {
                                 reportedAfterStop = reportedAfterStop || stop.stop_requested();
                                 EXPECT_GT(fraction, last);
                                 last = fraction;
                                 if (fraction > 0.6) stop.request_stop();
                             },
                             stop.get_token()),
                     CoverageCancelled);
        EXPECT_LT(last, 1.0);
        EXPECT_FALSE(reportedAfterStop);
    }
}

// A heat map small enough to run many times, large enough for stages of many items.
HeatMapInputs quickInputs(HeatMapModel model) {
    HeatMapInputs inputs;
    inputs.model = model;
    inputs.postSpacingArcSeconds = 3.0;
    return inputs;
}

// When the stop comes: the first report at or above `atReport` requests it.
struct HeatMapStopCase {
    const char* name;
    HeatMapModel model;
    double atReport;  // below 0: the last report before the end of a run that is not stopped
};

class HeatMapStopAt : public ::testing::TestWithParam<std::tuple<HeatMapStopCase, int>> {};

TEST_P(HeatMapStopAt, EndsTheRunWithTheCancellationAndNoReportAfterIt) {
    const HeatMapStopCase when = std::get<0>(GetParam());
    const int workers = std::get<1>(GetParam());
    testing::FlatElevation ground(0.0);
    const CBSetup setup = whipSetup();
    const SiteParameters site = setup.siteParameters({36.5, -118.5}, 3.0, 2.0, 0.0);
    const HeatMapCalculator calculator(workers);
    double atReport = when.atReport;
    if (atReport < 0.0) {
        std::vector<double> fractions;
        (void)calculator.compute(setup, site, quickInputs(when.model), ground,
                                 [&](double fraction) { fractions.push_back(fraction); });
        ASSERT_GE(fractions.size(), 2u);
        atReport = fractions[fractions.size() - 2];
    }
    for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
        std::stop_source stop;
        testing::ProgressLog log(&stop);
        EXPECT_THROW(calculator.compute(
                         setup, site, quickInputs(when.model), ground,
                         [&](double fraction) {
                             log(fraction);
                             if (fraction >= atReport) stop.request_stop();
                         },
                         stop.get_token()),
                     CoverageCancelled);
        log.expectSteady(1.0);
        EXPECT_FALSE(log.reportedTheEnd());
        if (::testing::Test::HasFailure()) return;
    }
}

const HeatMapStopCase heatMapStopCases[] = {
    {"InTheTerrainWithTheCBModel", HeatMapModel::cbLineOfSight, 0.1},
    {"InTheRaysWithTheCBModel", HeatMapModel::cbLineOfSight, 0.6},
    {"AtTheLastReportBeforeTheEndWithTheCBModel", HeatMapModel::cbLineOfSight, -1.0},
    {"InTheRaysWithITM", HeatMapModel::itm, 0.6},
    {"AtTheLastReportBeforeTheEndWithITM", HeatMapModel::itm, -1.0},
};

INSTANTIATE_TEST_SUITE_P(HeatMapStop, HeatMapStopAt,
                         ::testing::Combine(::testing::ValuesIn(heatMapStopCases),
                                            ::testing::ValuesIn(testing::fanOutWorkerCounts)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "With" +
                                    std::to_string(std::get<1>(info.param)) + "Workers";
                         });

class HeatMapProgress : public ::testing::TestWithParam<int> {};

TEST_P(HeatMapProgress, RisesInSmallStepsOnTheCallingThreadToTheEnd) {
    testing::FlatElevation ground(0.0);
    const CBSetup setup = whipSetup();
    const SiteParameters site = setup.siteParameters({36.5, -118.5}, 3.0, 2.0, 0.0);
    const HeatMapCalculator calculator(GetParam());
    for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
        testing::ProgressLog log;
        (void)calculator.compute(setup, site, quickInputs(HeatMapModel::cbLineOfSight), ground, std::ref(log));
        // The stages' items are small shares of the run: no step comes near a tenth.
        log.expectSteady(0.05);
        EXPECT_EQ(log.last(), 1.0);
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(HeatMapStop, HeatMapProgress, ::testing::ValuesIn(testing::fanOutWorkerCounts),
                         [](const auto& info) { return std::to_string(info.param) + "Workers"; });

TEST(HeatMapStop, AThrowingProgressReportIsTheRunsError) {
    testing::FlatElevation ground(0.0);
    const CBSetup setup = whipSetup();
    HeatMapInputs inputs;
    inputs.postSpacingArcSeconds = 3.0;
    EXPECT_THROW(HeatMapCalculator(testing::workerCount())
                     .compute(setup, setup.siteParameters({36.5, -118.5}, 5.0, 2.0, 0.0), inputs, ground,
                              [](double) { throw std::runtime_error("window closed"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace kestrova
