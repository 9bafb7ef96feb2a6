#include "session/SectorPolygonBuilder.h"

#include "geodesy/GeoMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

const GeoCoordinate station{36.578581, -118.291995};

CoverageBand band(const std::string& id, int strength) {
    return CoverageBand{id, id + " label", strength, -100.0 + strength, ColorRGBA{0.1 * strength, 0.2, 0.3, 0.4}};
}

// A fan of `boundaries.size()` evenly spaced bearings; every band gets the same
// boundaries unless a sample map is given explicitly.
CoverageResult fanResult(std::vector<CoverageBand> bands, std::vector<std::map<std::string, double>> samples) {
    CoverageResult result;
    result.siteParameters.location = station;
    result.bands = std::move(bands);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        result.bearingSamples.push_back(
            BearingSample{static_cast<double>(i) * 360.0 / static_cast<double>(samples.size()), samples[i]});
    }
    return result;
}

std::vector<std::string> ids(const std::vector<CoverageSector>& sectors) {
    std::vector<std::string> out;
    for (const auto& sector : sectors) out.push_back(sector.id);
    return out;
}

TEST(SectorPolygonBuilder, DegenerateResultsGiveNoWedges) {
    const auto reachesAll = std::map<std::string, double>{{"a", 5000.0}};
    EXPECT_TRUE(SectorPolygonBuilder::buildSectors(fanResult({band("a", 1)}, {reachesAll})).empty())
        << "one bearing sample makes no fan";
    EXPECT_TRUE(SectorPolygonBuilder::buildSectors(fanResult({}, {reachesAll, reachesAll, reachesAll})).empty())
        << "no bands";
    EXPECT_TRUE(SectorPolygonBuilder::buildSectors(fanResult({band("a", 1)}, {{{"a", 0.0}}, {{"a", 0.0}}, {}})).empty())
        << "a band reached nowhere";
}

TEST(SectorPolygonBuilder, ClosingStepWrapsForwardFromTheLastSampleToTheFirst) {
    std::vector<std::map<std::string, double>> samples(72, {{"a", 4000.0}});
    const auto result = fanResult({band("a", 1)}, samples);
    ASSERT_DOUBLE_EQ(result.bearingSamples.back().bearingDegrees, 355.0);

    const auto sectors = SectorPolygonBuilder::buildSectors(result);
    ASSERT_EQ(sectors.size(), 72u);
    const CoverageSector& closing = sectors.back();
    EXPECT_EQ(closing.id, "a-71");
    const std::vector<GeoCoordinate> expected{
        station,
        GeoMath::destination(station, 355.0, 4000.0),
        GeoMath::destination(station, 355.0 + 5.0 * (1.0 / 3.0), 4000.0),
        GeoMath::destination(station, 355.0 + 5.0 * (2.0 / 3.0), 4000.0),
        GeoMath::destination(station, 360.0, 4000.0),
    };
    EXPECT_EQ(closing.coordinates, expected);
    EXPECT_NEAR(GeoMath::initialBearingDegrees(station, closing.coordinates[2]), 355.0 + 5.0 / 3.0, 1e-6);
}

TEST(SectorPolygonBuilder, StepsTakeTheShortWayRoundInBothDirections) {
    // Bearings given in descending order: 0 -> 355 is -5, and the wrap 5 -> 0 is -5 too.
    CoverageResult result;
    result.siteParameters.location = station;
    result.bands = {band("a", 1)};
    result.bearingSamples = {BearingSample{0.0, {{"a", 3000.0}}}, BearingSample{355.0, {{"a", 3000.0}}},
                             BearingSample{5.0, {{"a", 3000.0}}}};
    const auto sectors = SectorPolygonBuilder::buildSectors(result);
    ASSERT_EQ(sectors.size(), 3u);
    EXPECT_EQ(sectors[0].coordinates.back(), GeoMath::destination(station, -5.0, 3000.0));
    EXPECT_EQ(sectors[2].coordinates[2], GeoMath::destination(station, 5.0 - 5.0 / 3.0, 3000.0));
}

TEST(SectorPolygonBuilder, BoundaryRunningIntoTheStationGivesFourVertices) {
    struct Case {
        const char* name;
        std::map<std::string, double> at0;
        std::map<std::string, double> at1;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"zero on the far sample", {{"a", 10000.0}}, {{"a", 0.0}}},
        {"band missing from the far sample", {{"a", 10000.0}}, {}},
        {"not a number on the far sample", {{"a", 10000.0}}, {{"a", nan}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four samples, 90 degrees apart; only sample 0 reaches the band.
        const auto result = fanResult({band("a", 1)}, {c.at0, c.at1, {{"a", 0.0}}, {{"a", 0.0}}});
        const auto sectors = SectorPolygonBuilder::buildSectors(result);
        ASSERT_EQ(ids(sectors), (std::vector<std::string>{"a-0", "a-3"}));

        const auto& outward = sectors[0].coordinates;
        ASSERT_EQ(outward.size(), 4u);
        EXPECT_EQ(outward[0], station);
        EXPECT_EQ(outward[1], GeoMath::destination(station, 0.0, 10000.0));
        EXPECT_NEAR(GeoMath::distanceMeters(station, outward[2]), 6666.667, 0.01);
        EXPECT_NEAR(GeoMath::initialBearingDegrees(station, outward[2]), 30.0, 1e-6);
        EXPECT_NEAR(GeoMath::distanceMeters(station, outward[3]), 3333.333, 0.01);
        EXPECT_NEAR(GeoMath::initialBearingDegrees(station, outward[3]), 60.0, 1e-6);

        // The step arriving at sample 0 from 270 degrees starts at the station and grows.
        const auto& inward = sectors[1].coordinates;
        ASSERT_EQ(inward.size(), 4u);
        EXPECT_NEAR(GeoMath::distanceMeters(station, inward[1]), 3333.333, 0.01);
        EXPECT_EQ(inward[3], GeoMath::destination(station, 360.0, 10000.0));
    }
}

TEST(SectorPolygonBuilder, WedgesCarryTheirBandAndAreOrderedWeakestFirstStably) {
    // Bands deliberately out of strength order; two share strength 1.
    const std::vector<CoverageBand> bands{band("strong", 3), band("weakA", 1), band("good", 2), band("weakB", 1)};
    const std::vector<std::map<std::string, double>> samples{
        {{"strong", 1000.0}, {"weakA", 5000.0}, {"good", 2000.0}, {"weakB", 5000.0}},
        {{"strong", 0.0}, {"weakA", 0.0}, {"good", 2000.0}, {"weakB", 5000.0}},
        {{"strong", 0.0}, {"weakA", 0.0}, {"good", 2000.0}, {"weakB", 5000.0}},
        {{"strong", 0.0}, {"weakA", 0.0}, {"good", 0.0}, {"weakB", 5000.0}},
    };
    const auto sectors = SectorPolygonBuilder::buildSectors(fanResult(bands, samples));
    EXPECT_EQ(ids(sectors), (std::vector<std::string>{"weakA-0", "weakA-3", "weakB-0", "weakB-1", "weakB-2",
                                                      "weakB-3", "good-0", "good-1", "good-2", "good-3",
                                                      "strong-0", "strong-3"}));
    for (const auto& sector : sectors) {
        SCOPED_TRACE(sector.id);
        const auto& source = *std::find_if(bands.begin(), bands.end(),
                                           [&](const CoverageBand& b) { return b.id == sector.bandId; });
        EXPECT_EQ(sector.id.rfind(source.id + "-", 0), 0u);
        EXPECT_EQ(sector.strength, source.strength);
        EXPECT_EQ(sector.colorRGBA, source.colorRGBA);
        EXPECT_EQ(sector.coordinates.front(), station);
    }
    EXPECT_EQ(sectors[4].coordinates.size(), 5u) << "met at both ends of the step";
}

}  // namespace
}  // namespace kestrova
