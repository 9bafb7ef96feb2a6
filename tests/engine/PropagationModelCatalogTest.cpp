#include "engine/CoverageCalculator.h"
#include "engine/PropagationModelCatalog.h"
#include "engine/PropagationModelFactory.h"
#include "engine/SimpleLOSModel.h"
#include "engine/TerrainDiffractionModel.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kestrova {
namespace {

std::vector<std::string> bandIds(const std::vector<CoverageBand>& bands) {
    std::vector<std::string> ids;
    for (const CoverageBand& band : bands) ids.push_back(band.id);
    return ids;
}

TEST(PropagationModelCatalogTest, RawValuesConvertBothWaysExactly) {
    EXPECT_EQ(allCases<PropagationModelType>(), PropagationModelTypes::allCases);
    EXPECT_EQ(fromRawValue<PropagationModelType>("terrainDiffraction"), PropagationModelType::terrainDiffraction);
    EXPECT_EQ(fromRawValue<PropagationModelType>("simpleLineOfSight"), PropagationModelType::simpleLineOfSight);
    for (const char* text : {"TerrainDiffraction", "simplelineofsight", "", "terrainDiffraction "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRawValue<PropagationModelType>(text), std::nullopt);
    }
    for (PropagationModelType type : PropagationModelTypes::allCases) EXPECT_EQ(id(type), rawValue(type));
}

TEST(PropagationModelCatalogTest, DisplayTexts) {
    EXPECT_EQ(displayName(PropagationModelType::simpleLineOfSight), "Simple Line-of-Sight / Fresnel");
    EXPECT_EQ(displayName(PropagationModelType::terrainDiffraction),
              "Terrain Diffraction (Longley-Rice\xE2\x80\x93" "based)");
    EXPECT_EQ(colorRampName(PropagationModelType::simpleLineOfSight), "blue");
    EXPECT_EQ(colorRampName(PropagationModelType::terrainDiffraction), "greenYellowOrange");
    EXPECT_TRUE(summary(PropagationModelType::simpleLineOfSight)
                    .ends_with("around obstacles \xE2\x80\x94 it tends to overestimate range in hilly terrain."));
    EXPECT_TRUE(summary(PropagationModelType::terrainDiffraction)
                    .starts_with("Computes free-space path loss plus knife-edge diffraction loss over the actual"));
    EXPECT_TRUE(summary(PropagationModelType::terrainDiffraction)
                    .ends_with("or statistical confidence levels the way the official ITM does."));
}

TEST(PropagationModelCatalogTest, BandTables) {
    const std::vector<CoverageBand> lineOfSight{
        {"los.marginal", "Partial Fresnel clearance", 1, 0.0, {0.35, 0.65, 0.95, 0.35}},
        {"los.clear", "Full Fresnel clearance", 2, 60.0, {0.1, 0.3, 0.9, 0.45}},
    };
    const std::vector<CoverageBand> diffraction{
        {"diff.marginal", "Marginal (-110 to -95 dBm)", 1, -110.0, {0.95, 0.55, 0.1, 0.35}},
        {"diff.good", "Good (-95 to -80 dBm)", 2, -95.0, {0.95, 0.85, 0.1, 0.4}},
        {"diff.excellent", "Excellent (>= -80 dBm)", 3, -80.0, {0.15, 0.75, 0.25, 0.45}},
    };
    EXPECT_EQ(bands(PropagationModelType::simpleLineOfSight), lineOfSight);
    EXPECT_EQ(bands(PropagationModelType::terrainDiffraction), diffraction);

    // Each read is a fresh list: changing one leaves the next untouched.
    std::vector<CoverageBand> first = bands(PropagationModelType::terrainDiffraction);
    first[0].minimumScore = 0.0;
    EXPECT_EQ(bands(PropagationModelType::terrainDiffraction), diffraction);
}

TEST(PropagationModelCatalogTest, FactoryMakesTheModelOfTheType) {
    EXPECT_NE(dynamic_cast<SimpleLOSModel*>(PropagationModelFactory::make(PropagationModelType::simpleLineOfSight).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<TerrainDiffractionModel*>(
                  PropagationModelFactory::make(PropagationModelType::terrainDiffraction).get()),
              nullptr);
}

class ConvenienceEntryTest : public ::testing::Test {
protected:
    // Rolling ground, so that the bands end at different distances on different bearings.
    std::shared_ptr<ElevationProviding> terrain = std::make_shared<testing::FunctionElevation>(
        [](const GeoCoordinate& at) { return 80.0 * std::sin(at.latitude * 300.0) * std::cos(at.longitude * 200.0); });
    CoverageCalculator calculator{terrain, testing::workerCount()};

    ConvenienceEntryTest() {
        calculator.bearingCount = 12;
        calculator.samplesPerBearing = 40;
    }

    static SiteParameters site(PropagationModelType type) {
        return SiteParameters{{45.0, 7.0}, 10.0, 2.0, 4.0, 27.185, 15.0, type, 10.0, 0.0};
    }
};

TEST_F(ConvenienceEntryTest, RunsTheModelAndBandsNamedInTheParameters) {
    struct Row {
        PropagationModelType type;
        std::shared_ptr<PropagationModel> model;
    };
    const Row rows[] = {{PropagationModelType::simpleLineOfSight, std::make_shared<SimpleLOSModel>()},
                        {PropagationModelType::terrainDiffraction, std::make_shared<TerrainDiffractionModel>()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.type));
        std::vector<double> reports;
        const CoverageResult convenient =
            calculator.computeCoverage(site(row.type), [&](double fraction) { reports.push_back(fraction); });
        EXPECT_EQ(convenient, calculator.computeCoverage(site(row.type), *row.model, bands(row.type)));
        EXPECT_EQ(convenient.bands, bands(row.type));
        ASSERT_EQ(reports.size(), 12u);
        EXPECT_EQ(reports.back(), 1.0);
    }
    const CoverageResult diffraction = calculator.computeCoverage(site(PropagationModelType::terrainDiffraction));
    EXPECT_EQ(bandIds(diffraction.bands),
              (std::vector<std::string>{"diff.marginal", "diff.good", "diff.excellent"}));
}

TEST_F(ConvenienceEntryTest, PassesElevationFailuresThrough) {
    calculator = CoverageCalculator(std::make_shared<testing::FailingElevation>(
                                        terrain, [](const GeoCoordinate& at) { return at.latitude > 45.05; }),
                                    testing::workerCount());
    EXPECT_THROW(calculator.computeCoverage(site(PropagationModelType::terrainDiffraction)),
                 testing::FakeElevationFailure);
}

}  // namespace
}  // namespace kestrova
