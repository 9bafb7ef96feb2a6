// The heat map both ways: the other station heard at the station and the weaker
// of the two, from the one path loss the station's own signal meets.
#include "heatmap/HeatMapCalculator.h"

#include "cb/CBChannels.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace kestrova {
namespace {

const GeoCoordinate talkingStation{36.5, -118.5};

// A 150 m ridge 2 km east of the station, 2 km long north to south: a shadow
// behind it (no signal) and open ground around.
testing::FunctionElevation ridge() {
    const double ridgeLongitude = GeoMath::destination(talkingStation, 90.0, 2000.0).longitude;
    const double halfLength = GeoMath::radiansToDegrees(1000.0 / GeoMath::earthRadiusMeters);
    return testing::FunctionElevation([=](const GeoCoordinate& at) {
        const double across =
            (at.longitude - ridgeLongitude) * 111195.0 * std::cos(GeoMath::degreesToRadians(at.latitude));
        return std::abs(at.latitude - talkingStation.latitude) <= halfLength && std::abs(across) < 150.0 ? 150.0 : 20.0;
    });
}

CBAntenna omni(double gainDbi) {
    return CBAntenna{"custom", "Custom antenna", CBSetupCategory::base, 5.5, 0.5, gainDbi, std::nullopt, "",
                     CBPolarization::vertical, CBAzimuthPattern::omnidirectional};
}

// A station of `watts` through an antenna of `gainDbi`, talking with another
// of `otherWatts` through `otherGainDbi`.
struct Ends {
    double watts, gainDbi, otherWatts, otherGainDbi;
};

HeatMapResult heatMap(const Ends& ends, HeatMapModel model, ElevationProviding& terrain) {
    CBSetup setup(CBSetupCategory::base, omni(ends.gainDbi), CBGainBasis::realisticEstimate, 10.0, ends.watts,
                  CBChannels::defaultChannel, CBPolarization::vertical, 90.0);
    setup.receiverPowerWatts = ends.otherWatts;
    const SiteParameters site = setup.siteParameters(talkingStation, 4.0, 2.0, ends.otherGainDbi);
    HeatMapInputs inputs;
    inputs.model = model;
    inputs.postSpacingArcSeconds = 3.0;
    return HeatMapCalculator(testing::workerCount()).compute(setup, site, inputs, terrain);
}

// Level for level, to the bit (no signal included).
void expectSameBits(const HeatMapRaster& a, const HeatMapRaster& b) {
    ASSERT_EQ(a.grid, b.grid);
    ASSERT_EQ(a.levelsDbm.size(), b.levelsDbm.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.levelsDbm.size(); ++i) {
        differing += std::bit_cast<std::uint32_t>(a.levelsDbm[i]) != std::bit_cast<std::uint32_t>(b.levelsDbm[i]);
    }
    EXPECT_EQ(differing, 0);
}

struct ModelCase {
    const char* name;
    HeatMapModel model;
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

class HeatMapDirections : public ::testing::TestWithParam<ModelCase> {};

TEST_P(HeatMapDirections, HearsIsHeardWithTheRolesSwappedToTheBit) {
    testing::FunctionElevation terrain = ridge();
    const Ends base{25.0, 5.5, 4.0, 2.15};
    const Ends swapped{base.otherWatts, base.otherGainDbi, base.watts, base.gainDbi};
    const HeatMapResult mine = heatMap(base, GetParam().model, terrain);
    const HeatMapResult theirs = heatMap(swapped, GetParam().model, terrain);

    expectSameBits(mine.hears, theirs.raster);
    expectSameBits(mine.raster, theirs.hears);
    expectSameBits(mine.twoWay, theirs.twoWay);

    // The CB model's shadow behind the ridge is there in every direction, and signal elsewhere.
    int shadowed = 0;
    int lit = 0;
    const HeatMapRaster& heard = mine.raster;
    for (std::size_t i = 0; i < heard.levelsDbm.size(); ++i) {
        const int row = static_cast<int>(i / static_cast<std::size_t>(heard.grid.columns));
        const int column = static_cast<int>(i % static_cast<std::size_t>(heard.grid.columns));
        if (!heard.covered(row, column)) continue;
        const float level = heard.levelsDbm[i];
        const float back = mine.hears.levelsDbm[i];
        const float both = mine.twoWay.levelsDbm[i];
        if (std::isnan(level)) {
            ++shadowed;
            EXPECT_TRUE(std::isnan(back) && std::isnan(both)) << row << ", " << column;
            continue;
        }
        ++lit;
        // The same two antennas either way: 25 W against 4 W, 8 dB stronger heard.
        ASSERT_NEAR(level - back, 10.0 * std::log10(25.0 / 4.0), 1e-3) << row << ", " << column;
        ASSERT_EQ(both, back) << row << ", " << column;
    }
    if (GetParam().model == HeatMapModel::cbLineOfSight) EXPECT_GT(shadowed, 100);
    EXPECT_GT(lit, 1000);
}

INSTANTIATE_TEST_SUITE_P(EachModel, HeatMapDirections,
                         ::testing::Values(ModelCase{"cbLineOfSight", HeatMapModel::cbLineOfSight},
                                           ModelCase{"itm", HeatMapModel::itm},
                                           ModelCase{"groundWave", HeatMapModel::groundWave}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeatMapDirections, TheWeakerEndDecidesTwoWay) {
    testing::FunctionElevation terrain = ridge();
    // The other station louder: two-way is the station heard.
    const HeatMapResult result = heatMap(Ends{4.0, 0.0, 100.0, 3.0}, HeatMapModel::cbLineOfSight, terrain);
    expectSameBits(result.twoWay, result.raster);
    EXPECT_EQ(&result.layer(SignalDirection::hears), &result.hears);
    EXPECT_EQ(&result.layer(SignalDirection::heard), &result.raster);
}

}  // namespace
}  // namespace kestrova
