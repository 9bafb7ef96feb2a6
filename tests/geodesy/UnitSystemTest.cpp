#include "geodesy/UnitSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <limits>

namespace kestrova {
namespace {

TEST(UnitSystem, CasesRawValuesAndLabels) {
    ASSERT_EQ(UnitSystems::allCases.size(), 2u);
    EXPECT_EQ(UnitSystems::allCases[0], UnitSystem::imperial);
    EXPECT_EQ(UnitSystems::allCases[1], UnitSystem::metric);

    EXPECT_EQ(rawValue(UnitSystem::imperial), "Imperial (ft, mi)");
    EXPECT_EQ(rawValue(UnitSystem::metric), "Metric (m, km)");
    EXPECT_EQ(id(UnitSystem::imperial), "Imperial (ft, mi)");
    EXPECT_EQ(heightUnitLabel(UnitSystem::imperial), "ft");
    EXPECT_EQ(heightUnitLabel(UnitSystem::metric), "m");
    EXPECT_EQ(distanceUnitLabel(UnitSystem::imperial), "mi");
    EXPECT_EQ(distanceUnitLabel(UnitSystem::metric), "km");
}

TEST(UnitSystem, ImperialConvertsFeetAndMiles) {
    EXPECT_DOUBLE_EQ(heightFromMeters(UnitSystem::imperial, 1.524), 5.0);
    EXPECT_DOUBLE_EQ(metersFromHeight(UnitSystem::imperial, 5.0), 1.524);
    EXPECT_DOUBLE_EQ(distanceFromKilometers(UnitSystem::imperial, 16.09344), 10.0);
    EXPECT_DOUBLE_EQ(kilometersFromDistance(UnitSystem::imperial, 10.0), 16.09344);
}

TEST(UnitSystem, RoundTripsReturnTheValueWithoutClamping) {
    const double values[] = {-431.0, -1.0, 0.0, 0.3048, 12.5, 8848.86, 1.0e6};
    for (auto system : UnitSystems::allCases) {
        for (double value : values) {
            SCOPED_TRACE(::testing::PrintToString(system) + " " + std::to_string(value));
            EXPECT_DOUBLE_EQ(metersFromHeight(system, heightFromMeters(system, value)), value);
            EXPECT_DOUBLE_EQ(kilometersFromDistance(system, distanceFromKilometers(system, value)), value);
        }
    }
}

TEST(UnitSystem, MetricReturnsEveryArgumentBitForBit) {
    const double values[] = {0.0, -0.0, -12.75, 1e-300, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    using Conversion = double (*)(UnitSystem, double);
    const Conversion conversions[] = {heightFromMeters, metersFromHeight, distanceFromKilometers,
                                      kilometersFromDistance};
    for (auto convert : conversions) {
        for (double value : values) {
            SCOPED_TRACE(value);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(convert(UnitSystem::metric, value)),
                      std::bit_cast<std::uint64_t>(value));
        }
    }
}

TEST(UnitSystem, ConstructionFromRawValueAcceptsOnlyTheExactTexts) {
    EXPECT_EQ(fromRawValue<UnitSystem>("Imperial (ft, mi)"), UnitSystem::imperial);
    EXPECT_EQ(fromRawValue<UnitSystem>("Metric (m, km)"), UnitSystem::metric);
    const char* rejected[] = {"imperial", "metric", "IMPERIAL (FT, MI)", "metric (m, km)", "Imperial (ft,mi)",
                              "Metric (m,km)", " Metric (m, km)", "Metric (m, km) ", ""};
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRawValue<UnitSystem>(text), std::nullopt);
        EXPECT_THROW(nlohmann::json(text).get<UnitSystem>(), nlohmann::json::exception);
    }
}

TEST(UnitSystem, JsonIsThePlainRawValue) {
    for (auto system : UnitSystems::allCases) {
        SCOPED_TRACE(::testing::PrintToString(system));
        const nlohmann::json json = system;
        EXPECT_EQ(json, nlohmann::json(std::string(rawValue(system))));
        EXPECT_EQ(json.get<UnitSystem>(), system);
    }
    EXPECT_THROW(nlohmann::json(1).get<UnitSystem>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(nullptr).get<UnitSystem>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace kestrova
