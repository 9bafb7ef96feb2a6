// A calculation in the three directions: one scoring of each ray for all of them.
#include "engine/CoverageCalculator.h"

#include "engine/TalkBack.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <atomic>

namespace kestrova {
namespace {

using namespace kestrova::testing;

const GeoCoordinate site{36.578581, -118.291995};

// Scores fan sample n with -10 n dBm and counts the rays and samples it scored.
class CountingRayModel final : public RayModel {
public:
    void scoreSamples(const TerrainProfile&, std::size_t, const SiteParameters&,
                      std::span<double> scores) const override {
        for (std::size_t n = 1; n <= scores.size(); ++n) scores[n - 1] = -10.0 * static_cast<double>(n);
        rays += 1;
        samples += static_cast<int>(scores.size());
    }
    mutable std::atomic<int> rays = 0;
    mutable std::atomic<int> samples = 0;
};

CoverageBand band(const char* id, int strength, double minimumScore) {
    return CoverageBand{id, id, strength, minimumScore, {0.1, 0.2, 0.3, 0.4}};
}

// 11.9 km in 119 fan steps: sample n lies n × 100 m out.
SiteParameters parameters() {
    return SiteParameters{site, 10.0, 0.0, 4.0, 27.185, 11.9, PropagationModelType::simpleLineOfSight, 2.0, 0.0};
}

TEST(DirectedCoverage, EachRayIsScoredOnceForAllThreeDirectionsAndHeardIsThePlainRun) {
    CoverageCalculator calculator(std::make_shared<FlatElevation>(0.0), testing::workerCount());
    calculator.bearingCount = 8;
    const std::vector<CoverageBand> bands{band("strong", 2, -35.0), band("weak", 1, -75.0)};
    // The pattern favours the east half; the other station talks back with the
    // bearing's own gain as its shift, so the east hears better and the west worse.
    const auto gainOffset = [](double bearing) { return bearing < 180.0 ? 25.0 : -15.0; };
    const auto shift = [](const SiteParameters& atBearing) { return atBearing.antennaGainDbi; };

    const CountingRayModel plainModel;
    const CoverageResult plain = calculator.computeCoverage(parameters(), plainModel, 0.0, bands, gainOffset);
    const CountingRayModel model;
    const DirectedCoverage directed =
        calculator.computeDirectedCoverage(parameters(), model, 0.0, bands, gainOffset, shift);

    EXPECT_EQ(model.rays.load(), 8);
    EXPECT_EQ(model.samples.load(), plainModel.samples.load()) << "one path loss per sample, not one per direction";
    EXPECT_EQ(directed.heard, plain);
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& hears = directed.hears.bearingSamples[i];
        const auto& both = directed.twoWay.bearingSamples[i];
        SCOPED_TRACE(hears.bearingDegrees);
        const bool east = hears.bearingDegrees < 180.0;
        // -10 n + 25 >= -35 out to n = 6, -10 n - 15 to n = 2; -75 likewise to 10 and 6.
        EXPECT_DOUBLE_EQ(hears.bandBoundaries.at("strong"), east ? 600.0 : 200.0);
        EXPECT_DOUBLE_EQ(hears.bandBoundaries.at("weak"), east ? 1000.0 : 600.0);
        EXPECT_DOUBLE_EQ(both.bandBoundaries.at("strong"), east ? 300.0 : 200.0);
        EXPECT_DOUBLE_EQ(both.bandBoundaries.at("weak"), east ? 700.0 : 600.0);
    }
    EXPECT_EQ(directed.hears.bands, plain.bands);
    EXPECT_EQ(&directed.of(SignalDirection::twoWay), &directed.twoWay);
}

TEST(DirectedCoverage, TheTalkBackParametersSwapTheEndsAndKeepTheGeometry) {
    SiteParameters atBearing = parameters();
    atBearing.antennaGainDbi = 5.5;
    atBearing.receiverAntennaGainDbi = -1.0;
    const SiteParameters back = talkBackParameters(atBearing, 25.0);
    EXPECT_EQ(back.transmitPowerWatts, 25.0);
    EXPECT_EQ(back.antennaGainDbi, -1.0);
    EXPECT_EQ(back.receiverAntennaGainDbi, 5.5);
    SiteParameters geometry = back;
    geometry.transmitPowerWatts = atBearing.transmitPowerWatts;
    geometry.antennaGainDbi = atBearing.antennaGainDbi;
    geometry.receiverAntennaGainDbi = atBearing.receiverAntennaGainDbi;
    EXPECT_EQ(geometry, atBearing);
}

}  // namespace
}  // namespace kestrova
