#include "engine/CoverageCalculator.h"

#include "engine/SimpleLOSModel.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/FakePropagationModels.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <set>

namespace kestrova {
namespace {

using namespace kestrova::testing;

const GeoCoordinate fanSite{36.578581, -118.291995};

SiteParameters tenKilometres() {
    return SiteParameters{fanSite, 10.0, 0.0, 4.0, 27.185, 10.0, PropagationModelType::simpleLineOfSight, 10.0, 0.0};
}

CoverageBand fanBand(const char* id, int strength, double minimumScore) {
    return CoverageBand{id, id, strength, minimumScore, {0.1, 0.2, 0.3, 0.4}};
}

const std::vector<CoverageBand> losBands{fanBand("los.marginal", 0, 0.0), fanBand("los.clear", 1, 60.0)};

TEST(CoverageCalculator, DefaultFanOverFlatGround) {
    const CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    EXPECT_EQ(calculator.bearingCount, 72);
    EXPECT_EQ(calculator.samplesPerBearing, 120);

    std::vector<double> reports;
    const auto result = calculator.computeCoverage(tenKilometres(), SimpleLOSModel(),
                                                   {losBands[0], losBands[1], fanBand("unreached", 2, 1000.0)}, {},
                                                   [&](double fraction) { reports.push_back(fraction); });

    EXPECT_EQ(result.siteParameters, tenKilometres());
    ASSERT_EQ(result.bearingSamples.size(), 72u);
    const double step = 10000.0 / 119.0;
    for (std::size_t i = 0; i < 72; ++i) {
        SCOPED_TRACE(i);
        const auto& sample = result.bearingSamples[i];
        EXPECT_EQ(sample.bearingDegrees, 5.0 * static_cast<double>(i));
        ASSERT_EQ(sample.bandBoundaries.size(), 3u);
        EXPECT_EQ(sample.bandBoundaries.at("los.marginal"), 119 * step);  // the last sample
        EXPECT_EQ(sample.bandBoundaries.at("los.clear"), step);           // about 84 m: the first sample only
        EXPECT_EQ(sample.bandBoundaries.at("unreached"), 0.0);
    }
    EXPECT_EQ(result.bearingSamples.back().bearingDegrees, 355.0);

    ASSERT_EQ(reports.size(), 72u);
    for (std::size_t k = 0; k < reports.size(); ++k) EXPECT_EQ(reports[k], static_cast<double>(k + 1) / 72.0);
    EXPECT_EQ(reports.back(), 1.0);
}

TEST(CoverageCalculator, ZeroRangeKeepsEveryBoundaryAtZero) {
    CoverageCalculator calculator(std::make_shared<FlatElevation>(250.0), testing::workerCount());
    calculator.bearingCount = 8;
    auto parameters = tenKilometres();
    parameters.maxAnalysisRangeKm = 0.0;
    const auto result = calculator.computeCoverage(
        parameters, SimpleLOSModel(), {losBands[0], losBands[1], fanBand("always", 2, -1e300)});
    ASSERT_EQ(result.bearingSamples.size(), 8u);
    for (const auto& sample : result.bearingSamples) {
        for (const auto& [id, meters] : sample.bandBoundaries) EXPECT_EQ(meters, 0.0) << id;
    }
}

TEST(CoverageCalculator, EachSampleIsScoredOnThePrefixEndingThere) {
    CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    calculator.bearingCount = 3;
    auto parameters = tenKilometres();
    parameters.maxAnalysisRangeKm = 1.19;  // a sample every 10 m
    // Scores are -2, -3, ... for the samples 1, 2, ...: "five" holds up to sample 4 only.
    const auto result = calculator.computeCoverage(parameters, NegativePointCountModel(),
                                                   {fanBand("five", 1, -5.0), fanBand("two", 2, -2.0),
                                                    fanBand("one", 3, -1.0), fanBand("any", 0, -1e9)});
    for (const auto& sample : result.bearingSamples) {
        SCOPED_TRACE(sample.bearingDegrees);
        EXPECT_NEAR(sample.bandBoundaries.at("five"), 40.0, 1e-9);
        EXPECT_NEAR(sample.bandBoundaries.at("two"), 10.0, 1e-9);
        EXPECT_EQ(sample.bandBoundaries.at("one"), 0.0);  // the site's own sample is never scored
        EXPECT_NEAR(sample.bandBoundaries.at("any"), 1190.0, 1e-9);
    }
}

TEST(CoverageCalculator, BandLostBehindARidgeAndRegainedFartherOutKeepsTheFartherDistance) {
    // A 60 m ridge 2-3 km out, flat ground behind it, then a slope rising 150 m per km from 6 km.
    auto ground = [](const GeoCoordinate& at) {
        const double km = GeoMath::distanceMeters(fanSite, at) / 1000.0;
        if (km >= 2.0 && km <= 3.0) return 60.0;
        return km > 6.0 ? 150.0 * (km - 6.0) : 0.0;
    };
    CoverageCalculator calculator(std::make_shared<FunctionElevation>(ground), testing::workerCount());
    calculator.bearingCount = 4;

    // The premise: some samples in the ridge's shadow are blocked.
    const auto profile = calculator.sampler.sampleProfile(fanSite, 0.0, 10000.0, 120, 10.0, 10.0, 27.185);
    const double shadowScore = SimpleLOSModel().evaluate(profile.truncated(50), tenKilometres());  // 4.2 km
    ASSERT_LT(shadowScore, 0.0);

    const auto result = calculator.computeCoverage(tenKilometres(), SimpleLOSModel(), losBands);
    for (const auto& sample : result.bearingSamples) {
        SCOPED_TRACE(sample.bearingDegrees);
        EXPECT_NEAR(sample.bandBoundaries.at("los.marginal"), 10000.0, 1e-6);
    }
}

TEST(CoverageCalculator, GainOffsetIsAppliedPerBearingAndNotFoldedIntoTheResult) {
    const CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    auto parameters = tenKilometres();
    parameters.antennaGainDbi = 3.0;

    std::mutex mutex;
    std::multiset<double> offsetBearings;
    auto offset = [&](double bearing) {
        std::lock_guard lock(mutex);
        offsetBearings.insert(bearing);
        return bearing >= 90.0 && bearing <= 180.0 ? -100.0 : 0.0;
    };
    const auto result = calculator.computeCoverage(parameters, GainScoreModel(),
                                                   {fanBand("dbm.any", 0, -50.0), fanBand("dbm.gain", 1, 3.0)}, offset);

    EXPECT_EQ(result.siteParameters.antennaGainDbi, 3.0);
    ASSERT_EQ(offsetBearings.size(), 72u);
    for (const auto& sample : result.bearingSamples) {
        SCOPED_TRACE(sample.bearingDegrees);
        EXPECT_EQ(offsetBearings.count(sample.bearingDegrees), 1u);  // exactly once per bearing
        const bool attenuated = sample.bearingDegrees >= 90.0 && sample.bearingDegrees <= 180.0;
        const double reach = attenuated ? 0.0 : 119 * (10000.0 / 119.0);
        EXPECT_EQ(sample.bandBoundaries.at("dbm.any"), reach);
        EXPECT_EQ(sample.bandBoundaries.at("dbm.gain"), reach);
    }

    // Without an offset function every bearing keeps the given gain.
    const auto plain = calculator.computeCoverage(parameters, GainScoreModel(), {fanBand("dbm.gain", 1, 3.0)});
    for (const auto& sample : plain.bearingSamples) EXPECT_GT(sample.bandBoundaries.at("dbm.gain"), 0.0);
}

TEST(CoverageCalculator, BandsComeBackWeakestFirstKeepingTheOrderOfEqualStrengths) {
    CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    calculator.bearingCount = 2;
    const std::vector<CoverageBand> given{fanBand("strong", 3, -73), fanBand("marginal", 1, -109),
                                          fanBand("good", 2, -91), fanBand("good.second", 2, -91),
                                          fanBand("good.first", 2, -95)};
    const auto result = calculator.computeCoverage(tenKilometres(), GainScoreModel(), given);
    std::vector<std::string> ids;
    for (const auto& b : result.bands) ids.push_back(b.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"marginal", "good", "good.second", "good.first", "strong"}));
    EXPECT_EQ(result.bands[0], given[1]);

    // Enough bands of few strengths that an unstable sort would reorder equals.
    std::vector<CoverageBand> many;
    for (int i = 0; i < 40; ++i) many.push_back(fanBand("", (7 * i) % 3, -200.0));
    for (int i = 0; i < 40; ++i) many[i].id = "band" + std::to_string(i);
    const auto sorted = calculator.computeCoverage(tenKilometres(), GainScoreModel(), many).bands;
    ASSERT_EQ(sorted.size(), many.size());
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        SCOPED_TRACE(sorted[k].id);
        ASSERT_LE(sorted[k - 1].strength, sorted[k].strength);
        if (sorted[k - 1].strength == sorted[k].strength) {
            EXPECT_LT(std::stoi(sorted[k - 1].id.substr(4)), std::stoi(sorted[k].id.substr(4)));
        }
    }
}

TEST(CoverageCalculator, BandsSharingAnIdShareTheFarthestReach) {
    CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    calculator.bearingCount = 4;
    const double lastSample = 10000.0;
    const double firstSample = 10000.0 / 119.0;
    struct Row {
        const char* name;
        std::vector<CoverageBand> bands;
        double shared;
    };
    // Over flat ground the line-of-sight score is 100 at the first sample and
    // above 0 but below 60 everywhere farther out.
    const Row rows[] = {
        {"farther band examined first", {fanBand("shared", 0, 0.0), fanBand("shared", 1, 60.0)}, lastSample},
        {"farther band examined last", {fanBand("shared", 0, 60.0), fanBand("shared", 1, 0.0)}, lastSample},
        {"equal strengths", {fanBand("shared", 1, 0.0), fanBand("shared", 1, 60.0)}, lastSample},
        {"neither band far", {fanBand("shared", 0, 60.0), fanBand("shared", 1, 1000.0)}, firstSample},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = calculator.computeCoverage(tenKilometres(), SimpleLOSModel(), row.bands);
        for (const auto& sample : result.bearingSamples) {
            ASSERT_EQ(sample.bandBoundaries.size(), 1u);
            EXPECT_EQ(sample.bandBoundaries.at("shared"), row.shared);
        }
    }
}

TEST(CoverageCalculator, ZeroBearingsGiveAnEmptyResultAndNoProgress) {
    CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    calculator.bearingCount = 0;
    int reports = 0;
    const auto result = calculator.computeCoverage(tenKilometres(), SimpleLOSModel(), {losBands[1], losBands[0]},
                                                   {}, [&](double) { ++reports; });
    EXPECT_TRUE(result.bearingSamples.empty());
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(result.bands, losBands);
}

TEST(CoverageCalculator, EveryCalculationFetchesEachSampleOnce) {
    auto counting = std::make_shared<CountingElevation>(std::make_shared<FlatElevation>(0.0));
    CoverageCalculator calculator(counting, testing::workerCount());
    calculator.bearingCount = 12;
    calculator.samplesPerBearing = 30;
    (void)calculator.computeCoverage(tenKilometres(), SimpleLOSModel(), losBands);
    EXPECT_EQ(counting->calls(), 12 * 30);
    (void)calculator.computeCoverage(tenKilometres(), SimpleLOSModel(), losBands);
    EXPECT_EQ(counting->calls(), 2 * 12 * 30);  // nothing is cached between calculations
}

TEST(CoverageCalculatorDeathTest, NegativeBearingCountStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    calculator.bearingCount = -1;
    EXPECT_DEATH((void)calculator.computeCoverage(tenKilometres(), SimpleLOSModel(), losBands), "bearingCount");
}

}  // namespace
}  // namespace kestrova
