#include "geodesy/GeoCoordinate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace kestrova {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(GeoCoordinate, EqualityIsIeeeComparisonOfBothFields) {
    struct Case {
        const char* name;
        GeoCoordinate a;
        GeoCoordinate b;
        bool equal;
    };
    const Case cases[] = {
        {"same values", {36.5, -118.25}, {36.5, -118.25}, true},
        {"signed zeros", {0.0, -0.0}, {-0.0, 0.0}, true},
        {"latitude differs", {36.5, 1.0}, {36.500001, 1.0}, false},
        {"longitude differs", {1.0, 36.5}, {1.0, -36.5}, false},
        {"NaN latitude against itself", {nan, 1.0}, {nan, 1.0}, false},
        {"NaN longitude against itself", {1.0, nan}, {1.0, nan}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(GeoCoordinate, OptionalCoordinatesCompareAbsentOnlyEqualToAbsent) {
    const std::optional<GeoCoordinate> absent;
    const std::optional<GeoCoordinate> zero = GeoCoordinate{0.0, 0.0};
    const std::optional<GeoCoordinate> negativeZero = GeoCoordinate{-0.0, -0.0};
    const std::optional<GeoCoordinate> notANumber = GeoCoordinate{nan, 0.0};
    EXPECT_TRUE(absent == std::optional<GeoCoordinate>{});
    EXPECT_FALSE(absent == zero);
    EXPECT_TRUE(zero == negativeZero);
    EXPECT_FALSE(notANumber == notANumber);
}

TEST(GeoCoordinate, JsonHoldsExactlyLatitudeAndLongitude) {
    const nlohmann::json json = GeoCoordinate{36.578581, -118.291995};
    EXPECT_EQ(json, nlohmann::json::parse(R"({"latitude": 36.578581, "longitude": -118.291995})"));
    EXPECT_EQ(json.get<GeoCoordinate>(), (GeoCoordinate{36.578581, -118.291995}));
}

TEST(GeoCoordinate, JsonDecodingIgnoresExtraMembersAndRejectsMissingOrWrongOnes) {
    EXPECT_EQ(nlohmann::json::parse(R"({"latitude": 1, "longitude": 2.5, "altitude": 9, "name": "x"})")
                  .get<GeoCoordinate>(),
              (GeoCoordinate{1.0, 2.5}));
    const char* rejected[] = {
        R"({"latitude": 1})",
        R"({"longitude": 1})",
        R"({"latitude": "1", "longitude": 2})",
        R"({"latitude": 1, "longitude": null})",
        R"({"latitude": 1, "longitude": [2]})",
        R"([1, 2])",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<GeoCoordinate>(), nlohmann::json::exception);
    }
}

}  // namespace
}  // namespace kestrova
