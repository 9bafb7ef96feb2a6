// The one way windows run work off the interface thread: jobs on a bounded pool
// that run side by side, a slot that only ever hands back its newest job's
// outcome on the interface thread, and a hand-over that survives a report that
// throws.
#include "session/qt/BackgroundJobs.h"
#include "session/qt/JobSlot.h"
#include "support/TestWorkerCount.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova::testing {
namespace {

using namespace std::chrono_literals;

TEST(BackgroundJobs, TwoJobsRunSideBySide) {
    BackgroundJobs jobs{testing::workerCount()};
    std::promise<void> firstStarted;
    std::promise<void> secondStarted;
    auto first = firstStarted.get_future();
    auto second = secondStarted.get_future();
    std::atomic<int> sawTheOther{0};
    // Each job waits, for a while at most, for the other to have started: on a
    // single thread the first would wait in vain.
    jobs.start([&](std::stop_token) {
        firstStarted.set_value();
        if (second.wait_for(10s) == std::future_status::ready) ++sawTheOther;
    });
    jobs.start([&](std::stop_token) {
        secondStarted.set_value();
        if (first.wait_for(10s) == std::future_status::ready) ++sawTheOther;
    });
    ASSERT_TRUE(jobs.waitUntilIdle(30s));
    EXPECT_EQ(sawTheOther.load(), 2);
}

TEST(BackgroundJobs, AReportThatThrowsIsLoggedOnceAndTheOthersStillArrive) {
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) warnings.push_back(text.toStdString());
        });
    BackgroundJobs jobs{testing::workerCount()};
    std::vector<int> arrived;
    jobs.post([&] { arrived.push_back(1); });
    jobs.post([] { throw std::runtime_error("the view is gone"); });
    jobs.post([&] { arrived.push_back(3); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived.size() == 2; }, 5000));
    qInstallMessageHandler(previous);
    EXPECT_EQ(arrived, (std::vector<int>{1, 3}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the view is gone"), std::string::npos) << warnings[0];
}

class Slot : public ::testing::Test {
protected:
    ~Slot() override { EXPECT_TRUE(jobs.stopAll(30s)); }

    // A job that hands back `value` once `release` is set (or it is stopped).
    JobSlot<int>::Work heldJob(int value, std::shared_future<void> release) {
        return [value, release](std::stop_token stop, const JobSlot<int>::Report& report) {
            report([] {});
            while (release.wait_for(1ms) != std::future_status::ready && !stop.stop_requested()) {
            }
            return value;
        };
    }

    BackgroundJobs jobs{testing::workerCount()};
    std::vector<int> outcomes;
    std::vector<bool> onInterfaceThread;
    JobSlot<int> slot{jobs};
    JobSlot<int>::Done record = [this](int value) {
        outcomes.push_back(value);
        onInterfaceThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    };
    JobSlot<int>::Failed unexpected = [](std::exception_ptr) { ADD_FAILURE() << "the job failed"; };
};

TEST_F(Slot, ANewerJobDropsTheOutcomeOfTheJobItReplacedEvenWhenThatOneFinishedFirst) {
    std::promise<void> releaseFirst;
    std::promise<void> releaseSecond;
    slot.start(heldJob(1, releaseFirst.get_future().share()), record, unexpected);
    releaseFirst.set_value();
    // The first job ends on its thread and posts its outcome; the interface thread
    // starts the second before its event loop has run again.
    std::this_thread::sleep_for(50ms);
    slot.start(heldJob(2, releaseSecond.get_future().share()), record, unexpected);
    releaseSecond.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slot.isBusy(); }, 10000));
    QTest::qWait(20);
    EXPECT_EQ(outcomes, std::vector<int>{2});
    EXPECT_EQ(onInterfaceThread, std::vector<bool>{true});
}

TEST_F(Slot, AStoppedJobHandsBackNothingAndFailuresArriveAsErrors) {
    std::promise<void> never;
    slot.start(heldJob(1, never.get_future().share()), record, unexpected);
    EXPECT_TRUE(slot.isBusy());
    slot.stop();
    EXPECT_FALSE(slot.isBusy());
    ASSERT_TRUE(jobs.waitUntilIdle(10s));
    QTest::qWait(20);
    EXPECT_TRUE(outcomes.empty());

    std::string failure;
    slot.start([](std::stop_token, const JobSlot<int>::Report&) -> int { throw std::runtime_error("no terrain"); },
               record, [&](std::exception_ptr error) {
                   try {
                       std::rethrow_exception(error);
                   } catch (const std::exception& e) {
                       failure = e.what();
                   }
               });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slot.isBusy(); }, 10000));
    EXPECT_EQ(failure, "no terrain");
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(Slot, DestroyingTheSlotStopsItsJobAndDropsItsReports) {
    int reports = 0;
    std::atomic<bool> stopped{false};
    {
        JobSlot<int> shortLived(jobs);
        shortLived.start(
            [&stopped](std::stop_token stop, const JobSlot<int>::Report& report) {
                report([] { ADD_FAILURE() << "a report of a destroyed slot ran"; });
                while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
                stopped = true;
                return 0;
            },
            [&](int) { ++reports; }, unexpected);
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(jobs.waitUntilIdle(10s));
    EXPECT_TRUE(stopped.load());
    QTest::qWait(20);
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace kestrova::testing
