#include "cb/CBAntennaCatalog.h"
#include "cb/CBBands.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "cb/CBPower.h"
#include "cb/CBRange.h"
#include "cb/CBSetup.h"
#include "engine/CoverageCalculator.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrova {
namespace {

const GeoCoordinate site{45.0, 7.0};
constexpr double rangeKm = 12.0;
constexpr int samples = 120;
constexpr double receiverHeightMeters = 1.5;
constexpr double receiverGainDbi = 0.0;

CoverageResult runCoverage(const CBSetup& setup, std::shared_ptr<ElevationProviding> terrain) {
    return runCBCoverage(CoverageCalculator(std::move(terrain), testing::workerCount()), setup,
                         setup.siteParameters(site, rangeKm, receiverHeightMeters, receiverGainDbi));
}

// The farthest profile sample (distances as the sampler makes them) no farther than `km`.
double lastSampleWithin(double km) {
    const double step = rangeKm * 1000.0 / (samples - 1);
    double farthest = 0.0;
    for (int i = 1; i < samples; ++i) {
        if (i * step <= km * 1000.0) farthest = i * step;
    }
    return farthest;
}

// The nearest profile sample at or beyond `meters`.
double firstSampleFrom(double meters) {
    const double step = rangeKm * 1000.0 / (samples - 1);
    for (int i = 1; i < samples; ++i) {
        if (i * step >= meters) return i * step;
    }
    return 0.0;
}

// What flat open ground gives on a bearing, pattern included.
double expectedFlatBoundary(const CBSetup& setup, const CoverageBand& band, double bearing) {
    return lastSampleWithin(CBRange::flatGroundRangeKm(
        setup.eirpDbm() + setup.gainOffsetDb(bearing), receiverGainDbi - setup.polarizationLossDb(),
        setup.channel.frequencyMHz, setup.effectiveHeightMeters(), receiverHeightMeters, band.minimumScore));
}

double boundary(const CoverageResult& result, double bearing, const CoverageBand& band) {
    for (const BearingSample& sample : result.bearingSamples) {
        if (sample.bearingDegrees == bearing) return sample.bandBoundaries.at(band.id);
    }
    ADD_FAILURE() << "no bearing " << bearing;
    return -1.0;
}

TEST(CBCoverageTest, RidgeNorthOfTheSiteCutsTheBandsBehindIt) {
    // 200 m of ridge between 2.0 and 2.5 km north of the site; flat at 0 m elsewhere.
    constexpr double ridgeStartMeters = 2000.0;
    constexpr double ridgeEndMeters = 2500.0;
    auto terrain = std::make_shared<testing::FunctionElevation>([](const GeoCoordinate& at) {
        const double north = GeoMath::degreesToRadians(at.latitude - site.latitude) * GeoMath::earthRadiusMeters;
        return north >= ridgeStartMeters && north <= ridgeEndMeters ? 200.0 : 0.0;
    });
    const CBSetup setup(CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate,
                        std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0);
    const CoverageResult result = runCoverage(setup, terrain);
    ASSERT_EQ(result.bearingSamples.size(), 72u);
    EXPECT_EQ(result.bands[0], CBBands::marginal());
    EXPECT_EQ(result.bands[2], CBBands::strong());

    // In front of the ridge (south): flat-ground reach, about 1.18 / 3.31 / 9.34 km.
    for (const CoverageBand& band : CBBands::all()) {
        SCOPED_TRACE(band.id);
        EXPECT_EQ(boundary(result, 180.0, band), expectedFlatBoundary(setup, band, 180.0));
    }
    EXPECT_NEAR(boundary(result, 180.0, CBBands::marginal()), 9277.3, 0.1);

    // Behind it (north): strong ends short of the ridge as on flat ground. Good and
    // marginal reach the first sample on the ridge's face, which sees the antenna;
    // the rest of the ridge top hides behind that face and everything beyond it is
    // blocked, although flat ground would carry marginal to 9.3 km.
    const double firstOnRidge = firstSampleFrom(ridgeStartMeters);
    ASSERT_LT(firstOnRidge, ridgeEndMeters);
    EXPECT_EQ(boundary(result, 0.0, CBBands::strong()), expectedFlatBoundary(setup, CBBands::strong(), 0.0));
    EXPECT_EQ(boundary(result, 0.0, CBBands::good()), firstOnRidge);
    EXPECT_EQ(boundary(result, 0.0, CBBands::marginal()), firstOnRidge);

    // The bands are cumulative on every bearing.
    for (const BearingSample& sample : result.bearingSamples) {
        SCOPED_TRACE(sample.bearingDegrees);
        EXPECT_LE(sample.bandBoundaries.at("cb.strong"), sample.bandBoundaries.at("cb.good"));
        EXPECT_LE(sample.bandBoundaries.at("cb.good"), sample.bandBoundaries.at("cb.marginal"));
    }

    // The result carries the parameters without any per-bearing offset.
    EXPECT_EQ(result.siteParameters, setup.siteParameters(site, rangeKm, receiverHeightMeters, receiverGainDbi));
}

TEST(CBCoverageTest, HorizontalDipoleIsShortOffTheEndsOfItsWire) {
    CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::horizontalDipole(), CBGainBasis::realisticEstimate,
                  std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::horizontal, 0.0);
    const CoverageResult result = runCoverage(setup, std::make_shared<testing::FlatElevation>(120.0));
    ASSERT_EQ(result.bearingSamples.size(), 72u);

    for (const BearingSample& sample : result.bearingSamples) {
        for (const CoverageBand& band : CBBands::all()) {
            SCOPED_TRACE(::testing::Message() << sample.bearingDegrees << " deg " << band.id);
            EXPECT_EQ(sample.bandBoundaries.at(band.id), expectedFlatBoundary(setup, band, sample.bearingDegrees));
        }
    }
    for (const CoverageBand& band : CBBands::all()) {
        SCOPED_TRACE(band.id);
        const double alongWire = boundary(result, 0.0, band);
        EXPECT_EQ(boundary(result, 180.0, band), alongWire);
        EXPECT_EQ(boundary(result, 270.0, band), boundary(result, 90.0, band));
        EXPECT_LT(alongWire, boundary(result, 90.0, band));
        EXPECT_LE(boundary(result, 45.0, band), boundary(result, 90.0, band));
    }
}

TEST(CBCoverageTest, TheOtherStationTalksBackThroughTheStationsOwnPattern) {
    // 25 W into a horizontal dipole, a vertical 4 W mobile at the other end.
    CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::horizontalDipole(), CBGainBasis::realisticEstimate,
                  std::nullopt, 25.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0);
    const auto terrain = std::make_shared<testing::FlatElevation>(120.0);
    const SiteParameters parameters = setup.siteParameters(site, rangeKm, receiverHeightMeters, receiverGainDbi);
    const DirectedCoverage directed =
        runCBDirectedCoverage(CoverageCalculator(terrain, testing::workerCount()), setup, parameters);
    EXPECT_EQ(directed.heard, runCoverage(setup, terrain));

    for (std::size_t i = 0; i < directed.hears.bearingSamples.size(); ++i) {
        const double bearing = directed.hears.bearingSamples[i].bearingDegrees;
        for (const CoverageBand& band : CBBands::all()) {
            SCOPED_TRACE(::testing::Message() << bearing << " deg " << band.id);
            // The mobile's 4 W and its gain less the polarization loss, heard through the dipole toward it.
            const double hears = lastSampleWithin(CBRange::flatGroundRangeKm(
                CBPower::dbmFromWatts(4.0) + receiverGainDbi - setup.polarizationLossDb(),
                setup.gainDbi() + setup.gainOffsetDb(bearing), setup.channel.frequencyMHz,
                setup.effectiveHeightMeters(), receiverHeightMeters, band.minimumScore));
            EXPECT_NEAR(directed.hears.bearingSamples[i].bandBoundaries.at(band.id), hears, 1e-6);
            EXPECT_EQ(directed.twoWay.bearingSamples[i].bandBoundaries.at(band.id),
                      std::min(directed.heard.bearingSamples[i].bandBoundaries.at(band.id),
                               directed.hears.bearingSamples[i].bandBoundaries.at(band.id)));
        }
    }
}

}  // namespace
}  // namespace kestrova
