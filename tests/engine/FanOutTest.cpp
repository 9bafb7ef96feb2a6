#include "engine/FanOut.h"

#include "engine/CoverageCancelled.h"
#include "engine/WorkerCount.h"
#include "engine/WorkerPool.h"
#include "support/ProgressLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace kestrova {
namespace {

using testing::ProgressLog;

// How many times each item ran.
class ItemTally {
public:
    explicit ItemTally(int items) : runs_(static_cast<std::size_t>(items)) {}
    void ran(int item) { ++runs_[static_cast<std::size_t>(item)]; }
    int times(int item) const { return runs_[static_cast<std::size_t>(item)].load(); }
    int most() const {
        int most = 0;
        for (const auto& runs : runs_) most = std::max(most, runs.load());
        return most;
    }

private:
    std::vector<std::atomic<int>> runs_;
};

class FanOutRun : public ::testing::TestWithParam<int> {
protected:
    WorkerPool pool;
    int workers() const { return GetParam(); }
};

TEST_P(FanOutRun, RunsEachItemOnceAndReportsEveryStepOnTheCallingThread) {
    for (const int items : {1, 7, 250}) {
        SCOPED_TRACE(items);
        for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
            ItemTally tally(items);
            ProgressLog log;
            runFanOut(
                pool, workers(), items, {}, [&](int item, const std::stop_token&) { tally.ran(item); }, std::ref(log));
            for (int item = 0; item < items; ++item) ASSERT_EQ(tally.times(item), 1) << item;
            // One item's share, or 1/100 of the items when there are more than 100.
            log.expectSteady(std::max(1.0 / items, 0.01));
            EXPECT_EQ(log.last(), 1.0);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// When the stop comes, for a run of `items` items: it is requested by `stop`
// from the report or the item it names.
struct StopCase {
    const char* name;
    bool beforeTheStart;
    double atReport;     // the first report at or above this fraction requests it; above 1: none
    bool byTheLastItem;  // the item taken last requests it as it ends, and ends normally
};

class FanOutStop : public ::testing::TestWithParam<std::tuple<StopCase, int>> {};

TEST_P(FanOutStop, ThrowsTheCancellationAndReportsNothingAfterTheStop) {
    const StopCase when = std::get<0>(GetParam());
    const int workers = std::get<1>(GetParam());
    constexpr int items = 40;
    WorkerPool pool;
    for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
        std::stop_source stop;
        if (when.beforeTheStart) stop.request_stop();
        ItemTally tally(items);
        // A stop from another thread may meet a report already begun; one from a
        // report is on the caller's thread, and no report may follow it.
        ProgressLog log(when.byTheLastItem ? nullptr : &stop);
        EXPECT_THROW(runFanOut(
                         pool, workers, items, stop.get_token(),
                         [&](int item, const std::stop_token&) {
                             tally.ran(item);
                             if (when.byTheLastItem && item == items - 1) stop.request_stop();
                         },
                         [&](double fraction) {
                             log(fraction);
                             if (fraction >= when.atReport) stop.request_stop();
                         }),
                     CoverageCancelled);
        EXPECT_LE(tally.most(), 1);
        if (when.beforeTheStart) {
            EXPECT_EQ(tally.most(), 0);
        }
        log.expectSteady(1.0 / items);
        EXPECT_FALSE(log.reportedTheEnd());
        if (::testing::Test::HasFailure()) return;
    }
}

const StopCase stopCases[] = {
    {"BeforeTheStart", true, 2.0, false},
    {"Midway", false, 0.5, false},
    {"AtTheLastReportBeforeTheEnd", false, 39.0 / 40.0, false},
    {"WhileTheLastItemIsInHand", false, 2.0, true},
};

INSTANTIATE_TEST_SUITE_P(FanOut, FanOutStop,
                         ::testing::Combine(::testing::ValuesIn(stopCases),
                                            ::testing::ValuesIn(testing::fanOutWorkerCounts)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "With" +
                                    std::to_string(std::get<1>(info.param)) + "Workers";
                         });

TEST_P(FanOutRun, TheFirstFailureStopsTheItemsInHandSkipsTheRestAndIsRethrown) {
    for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
        ItemTally tally(1000);
        ProgressLog log;
        // Item 0 fails; every other item holds on until its stop is requested.
        EXPECT_THROW(runFanOut(
                         pool, workers(), 1000, {},
                         [&](int item, const std::stop_token& stop) {
                             tally.ran(item);
                             if (item == 0) throw std::out_of_range("item 0");
                             std::mutex mutex;
                             std::unique_lock lock(mutex);
                             std::condition_variable_any().wait(lock, stop, [] { return false; });
                         },
                         std::ref(log)),
                     std::out_of_range);
        int ran = 0;
        for (int item = 0; item < 1000; ++item) ran += tally.times(item);
        // Each helper's item, and one of the caller's if it stood in for helpers slow to start.
        EXPECT_LE(ran, workers() == 1 ? 1 : workers() + 1);
        EXPECT_FALSE(log.reportedTheEnd());
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_P(FanOutRun, AThrowingReportIsTheRunsErrorAndItsLast) {
    for (int repeat = 0; repeat < testing::fanOutRepeats; ++repeat) {
        int reports = 0;
        EXPECT_THROW(runFanOut(
                         pool, workers(), 20, {}, [](int, const std::stop_token&) {},
                         [&](double) {
                             ++reports;
                             throw std::runtime_error("window closed");
                         }),
                     std::runtime_error);
        EXPECT_EQ(reports, 1);
    }
}

TEST_P(FanOutRun, NoItemsReportsNothingAndIsCancelledByAStop) {
    ProgressLog log;
    runFanOut(
        pool, workers(), 0, {}, [](int, const std::stop_token&) { FAIL(); }, std::ref(log));
    EXPECT_EQ(log.size(), 0u);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(runFanOut(pool, workers(), 0, stop.get_token(), [](int, const std::stop_token&) {}),
                 CoverageCancelled);
}

INSTANTIATE_TEST_SUITE_P(FanOut, FanOutRun, ::testing::ValuesIn(testing::fanOutWorkerCounts),
                         [](const auto& info) { return std::to_string(info.param) + "Workers"; });

TEST(WorkerCount, APositiveIntegerIsTakenAndAnythingElseLeavesTheProcessorsCount) {
    const int processors = defaultWorkerCount(nullptr);
    EXPECT_GE(processors, 1);
    struct Case {
        const char* setting;
        int count;  // 0: the processors' count
    };
    for (const Case c : {Case{"1", 1}, Case{"16", 16}, Case{"007", 7}, Case{"100000", maxWorkerCount},
                         Case{"99999999999999999999999", maxWorkerCount}, Case{"0", 0}, Case{"-3", 0}, Case{"+4", 0},
                         Case{" 4", 0}, Case{"4 ", 0}, Case{"4x", 0}, Case{"2.5", 0}, Case{"", 0}, Case{"many", 0}}) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(defaultWorkerCount(c.setting), c.count == 0 ? processors : c.count);
    }
}

}  // namespace
}  // namespace kestrova
