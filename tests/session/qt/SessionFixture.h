#pragma once

#include "FakeLocationSource.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/BackgroundJobs.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrova::testing {

// One session over a flat fake terrain, with its own runs and a fake location
// source; waits for every run before the runs go.
class SessionFixture : public ::testing::Test {
protected:
    explicit SessionFixture(std::shared_ptr<ElevationProviding> terrain = std::make_shared<FlatElevation>(0.0))
        : provider(std::move(terrain)) {
        auto source = std::make_unique<FakeLocationSource>();
        location = source.get();
        session = std::make_unique<CBViewModel>(provider, runs, std::move(source));
    }
    ~SessionFixture() override {
        session.reset();
        EXPECT_TRUE(runs.stopAll(std::chrono::seconds(30)));
    }

    // Runs the event loop until the running calculation has ended.
    void waitForRun() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isCalculating(); }, 60000)) << "the run never ended";
    }

    std::shared_ptr<ElevationProviding> provider;
    BackgroundJobs runs{testing::workerCount()};
    FakeLocationSource* location = nullptr;
    std::unique_ptr<CBViewModel> session;
};

}  // namespace kestrova::testing
