#include "cb/CBAntennaCatalog.h"
#include "cb/CBBands.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "cb/CBLineOfSightModel.h"
#include "cb/CBLongleyRiceModel.h"
#include "cb/ContactCheck.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/ElevationTile.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/CoverageCalculator.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

namespace kestrova {
namespace {

// The synthetic landscape of one cell; every other cell is sea.
constexpr std::int64_t cellLatitude = 36;
constexpr std::int64_t cellLongitude = -119;
constexpr std::int64_t cellSide = 1201;
const GeoCoordinate cellSite{36.5, -118.5};

std::vector<std::uint8_t> cellBytes() {
    return testing::SyntheticTerrain::tileBytes(cellLatitude, cellLongitude, cellSide);
}

// The CB model, recording every score it gives under a key that tells the
// bearings' samples apart: the gain at that bearing, the distance and the ground
// at the last point.
class RecordingCBModel final : public PropagationModel {
public:
    using Key = std::tuple<double, double, double>;

    double evaluate(TerrainProfileView profile, const SiteParameters& parameters) const override {
        const double score = CBLineOfSightModel{}.evaluate(profile, parameters);
        const Key key{parameters.antennaGainDbi, profile.totalDistanceMeters(),
                      profile.points.back().groundElevationMeters};
        const std::lock_guard lock(mutex_);
        const auto [entry, inserted] = scores_.try_emplace(key, score);
        if (!inserted && entry->second != score) ambiguous_.insert(key);
        return score;
    }

    // The score recorded for a key, if exactly one was.
    std::optional<double> score(const Key& key) const {
        const std::lock_guard lock(mutex_);
        const auto found = scores_.find(key);
        if (found == scores_.end() || ambiguous_.count(key)) return std::nullopt;
        return found->second;
    }

private:
    mutable std::mutex mutex_;
    mutable std::map<Key, double> scores_;
    mutable std::set<Key> ambiguous_;
};

TEST(ContactSamplingTest, CoverageSampleLevelsAreTheRunsOwnScoresAndGiveItsBandBoundaries) {
    const ElevationTile tile = *ElevationTile::fromRawBigEndianData(cellLatitude, cellLongitude, cellBytes());
    auto terrain = std::make_shared<testing::FunctionElevation>([&tile](const GeoCoordinate& at) {
        return std::floor(at.latitude) == cellLatitude && std::floor(at.longitude) == cellLongitude
                   ? tile.interpolatedElevation(at.latitude, at.longitude)
                   : 0.0;
    });
    // A weak horizontal dipole broadside to the north, high above the hills: its
    // pattern differs between bearings, and the samples it reaches fall in several bands.
    const CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::horizontalDipole(), CBGainBasis::realisticEstimate,
                        120.0, 0.01, CBChannels::defaultChannel, CBPolarization::horizontal, 90.0);
    const SiteParameters parameters = setup.siteParameters(cellSite, 20.0, 10.0, 2.0);

    const CoverageCalculator calculator(terrain, testing::workerCount());
    const RecordingCBModel model;
    const auto& bands = CBBands::all();
    const CoverageResult run = calculator.computeCoverage(
        parameters, model, {bands.begin(), bands.end()},
        [&setup](double bearingDegrees) { return setup.gainOffsetDb(bearingDegrees); });
    const double spacing = parameters.maxAnalysisRangeKm * 1000.0 / (calculator.samplesPerBearing - 1);

    std::set<std::string> bandsSeen;
    int blocked = 0;
    for (const int bearingIndex : {0, 13, 38, 61}) {
        const double bearing = calculator.fanBearingDegrees(bearingIndex);
        SCOPED_TRACE(bearing);
        std::map<std::string, double> reach;
        for (const CoverageBand& band : bands) reach[band.id] = 0.0;
        for (int n = 1; n < calculator.samplesPerBearing; ++n) {
            // Off the sample by a little, on alternate sides: the check snaps back to it.
            const double side = n % 2 == 0 ? 1.0 : -1.0;
            const GeoCoordinate target =
                GeoMath::destination(cellSite, bearing + 2.0 * side, (n + 0.4 * side) * spacing);
            const ContactReport report =
                checkContact(setup, parameters, target, *terrain, ContactSampling::coverageSample);
            ASSERT_EQ(report.scoredBearingDegrees, bearing);
            ASSERT_EQ(report.profile.size(), static_cast<std::size_t>(n + 1));
            const double distance = report.scoredDistanceMeters;

            // At the receiver the earth bulge is 0: the ground there is the elevation.
            const auto recorded = model.score(
                {setup.gainOffsetDb(bearing) + parameters.antennaGainDbi, distance, report.profile.back().groundMeters});
            ASSERT_TRUE(recorded.has_value()) << "sample " << n;
            EXPECT_EQ(report.levelDbm, *recorded) << "sample " << n;

            for (const CoverageBand& band : bands) {
                if (meetsBand(report.levelDbm, band)) reach[band.id] = distance;
            }
            if (report.band) bandsSeen.insert(report.band->id);
            if (report.lineOfSightBlocked) ++blocked;
        }
        const auto sample = std::find_if(run.bearingSamples.begin(), run.bearingSamples.end(),
                                         [&](const BearingSample& s) { return s.bearingDegrees == bearing; });
        ASSERT_NE(sample, run.bearingSamples.end());
        EXPECT_EQ(reach, sample->bandBoundaries);
    }
    // The terrain and the pattern make the case a real one.
    EXPECT_GE(bandsSeen.size(), 2u);
    EXPECT_GT(blocked, 0);
}

// The Longley-Rice model, recording every sample's level under the gain at that
// bearing, the sample's index and the ground at its point.
class RecordingLongleyRice final : public RayModel {
public:
    using Key = std::tuple<double, std::size_t, double>;

    explicit RecordingLongleyRice(const CBSetup& setup) : model_(setup.antenna.polarization, setup.prediction) {}

    void scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                      std::span<double> scores) const override {
        model_.scoreSamples(ray, stride, parameters, scores);
        const std::lock_guard lock(mutex_);
        for (std::size_t n = 1; n <= scores.size(); ++n) {
            const Key key{parameters.antennaGainDbi, n, ray.points[n * stride].groundElevationMeters};
            const auto [entry, inserted] = scores_.try_emplace(key, scores[n - 1]);
            if (!inserted && entry->second != scores[n - 1]) ambiguous_.insert(key);
        }
    }

    std::optional<double> score(const Key& key) const {
        const std::lock_guard lock(mutex_);
        const auto found = scores_.find(key);
        if (found == scores_.end() || ambiguous_.count(key)) return std::nullopt;
        return found->second;
    }

private:
    CBLongleyRiceModel model_;
    mutable std::mutex mutex_;
    mutable std::map<Key, double> scores_;
    mutable std::set<Key> ambiguous_;
};

TEST(ContactSamplingTest, LongleyRiceCoverageSampleLevelsAreTheRunsOwnScores) {
    const ElevationTile tile = *ElevationTile::fromRawBigEndianData(cellLatitude, cellLongitude, cellBytes());
    auto terrain = std::make_shared<testing::FunctionElevation>([&tile](const GeoCoordinate& at) {
        return std::floor(at.latitude) == cellLatitude && std::floor(at.longitude) == cellLongitude
                   ? tile.interpolatedElevation(at.latitude, at.longitude)
                   : 0.0;
    });
    // A weak horizontal dipole over the hills, on poor ground in a desert.
    CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::horizontalDipole(), CBGainBasis::realisticEstimate, 12.0,
                  0.05, CBChannels::defaultChannel, CBPolarization::horizontal, 90.0);
    setup.prediction = {CBPredictionModel::longleyRice, CBGround::poor, CBRadioClimate::desert};
    const SiteParameters parameters = setup.siteParameters(cellSite, 20.0, 10.0, 2.0);

    CoverageCalculator calculator(terrain, testing::workerCount());
    calculator.bearingCount = 24;
    const RecordingLongleyRice model(setup);
    const auto& bands = CBBands::all();
    const CoverageResult run =
        calculator.computeCoverage(parameters, model, CBLongleyRiceModel::terrainSpacingMeters,
                                   {bands.begin(), bands.end()},
                                   [&setup](double bearingDegrees) { return setup.gainOffsetDb(bearingDegrees); });
    EXPECT_EQ(run, runCBCoverage(calculator, setup, parameters)) << "the recorded run is the station's own";
    const double spacing = parameters.maxAnalysisRangeKm * 1000.0 / (calculator.samplesPerBearing - 1);

    std::set<std::string> bandsSeen;
    int nearerThanTheModel = 0;
    for (const int bearingIndex : {0, 5, 13, 19}) {
        const double bearing = calculator.fanBearingDegrees(bearingIndex);
        SCOPED_TRACE(bearing);
        std::map<std::string, double> reach;
        for (const CoverageBand& band : bands) reach[band.id] = 0.0;
        for (int n = 1; n < calculator.samplesPerBearing; ++n) {
            const double side = n % 2 == 0 ? 1.0 : -1.0;
            const GeoCoordinate target =
                GeoMath::destination(cellSite, bearing + 2.0 * side, (n + 0.4 * side) * spacing);
            const ContactReport report =
                checkContact(setup, parameters, target, *terrain, ContactSampling::coverageSample);
            ASSERT_EQ(report.scoredBearingDegrees, bearing);
            ASSERT_EQ(report.profile.size(), static_cast<std::size_t>(n + 1));
            const LongleyRicePrediction& itm = report.longleyRice;

            const auto recorded = model.score({setup.gainOffsetDb(bearing) + parameters.antennaGainDbi,
                                               static_cast<std::size_t>(n), report.profile.back().groundMeters});
            ASSERT_TRUE(recorded.has_value()) << "sample " << n;
            EXPECT_EQ(itm.levelDbm, *recorded) << "sample " << n;
            EXPECT_NEAR(itm.receiverDistanceMeters, report.scoredDistanceMeters, 1e-6);

            for (const CoverageBand& band : bands) {
                if (meetsBand(itm.levelDbm, band)) reach[band.id] = itm.receiverDistanceMeters;
                if (meetsBand(itm.levelDbm, band)) bandsSeen.insert(band.id);
            }
            if (itm.atModelMinimum()) ++nearerThanTheModel;
        }
        const auto sample = std::find_if(run.bearingSamples.begin(), run.bearingSamples.end(),
                                         [&](const BearingSample& s) { return s.bearingDegrees == bearing; });
        ASSERT_NE(sample, run.bearingSamples.end());
        for (const auto& [id, meters] : sample->bandBoundaries) EXPECT_NEAR(reach[id], meters, 1e-6) << id;
    }
    EXPECT_GE(bandsSeen.size(), 2u);
    EXPECT_EQ(nearerThanTheModel, 4 * 5) << "the first five samples of each bearing, 168 m apart";
}

TEST(ContactSamplingTest, SeaCellsThatAnswer404ReadAsSeaLevel) {
    testing::LoopbackTileServer server;
    server.script("N36/N36W119.hgt.gz", testing::ScriptedResponse::body200(testing::GzipWriting::gzip(cellBytes())));
    const testing::ScratchFolder cache;
    SRTMElevationProvider provider(cache.path(), std::make_shared<CurlHttpClient>(), server.baseURL());
    const CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::verticalDipole(), CBGainBasis::realisticEstimate,
                        std::nullopt, 12.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0);

    const GeoCoordinate target{36.5, -117.9};  // in N36W118, which the server does not have
    const ContactReport report =
        checkContact(setup, setup.siteParameters(cellSite, 20.0, 1.5, 0.0), target, provider);

    EXPECT_EQ(server.requestCount("N36/N36W118.hgt.gz"), 1);
    EXPECT_EQ(report.profile.back().groundMeters, 0.0);
    EXPECT_DOUBLE_EQ(report.profile.back().lineOfSightMeters, 1.5);
    // The last tenth of the path lies in the sea cell: bare earth bulge over sea level.
    const double total = report.profile.back().distanceMeters;
    for (const ContactProfilePoint& point : report.profile) {
        if (point.distanceMeters < 0.9 * total) continue;
        const double bulge =
            point.distanceMeters * (total - point.distanceMeters) / (2.0 * GeoMath::effectiveEarthRadiusMeters);
        ASSERT_NEAR(point.groundMeters, bulge, 1e-9) << point;
    }
    EXPECT_NE(report.profile.front().groundMeters, 0.0) << "the station stands on served land";
}

}  // namespace
}  // namespace kestrova
