#include "elevation/DefaultCacheDirectory.h"
#include "elevation/ElevationError.h"
#include "elevation/SRTMTileNaming.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

using SRTMTileNaming::TileCorner;

TEST(SRTMTileNamingTest, KeysCornersAndURLsOfCells) {
    struct Case {
        GeoCoordinate point;
        const char* key;
        TileCorner corner;
        const char* path;
    };
    const Case cases[] = {
        {{36.6, -118.2}, "N36W119", {36, -119}, "N36/N36W119.hgt.gz"},
        {{-33.9, 151.0}, "S34E151", {-34, 151}, "S34/S34E151.hgt.gz"},
        {{-0.5, -0.5}, "S01W001", {-1, -1}, "S01/S01W001.hgt.gz"},
        {{0.5, 0.5}, "N00E000", {0, 0}, "N00/N00E000.hgt.gz"},
        {{-0.5, 179.0}, "S01E179", {-1, 179}, "S01/S01E179.hgt.gz"},
        {{36.0, -119.0}, "N36W119", {36, -119}, "N36/N36W119.hgt.gz"},
        {{-90.0, -180.0}, "S90W180", {-90, -180}, "S90/S90W180.hgt.gz"},
        {{5.999999, 9.000001}, "N05E009", {5, 9}, "N05/N05E009.hgt.gz"},
    };
    const std::string base = "https://tiles.example/elevation-tiles-prod/skadi/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SRTMTileNaming::cellOf(c.point), c.corner);
        EXPECT_EQ(SRTMTileNaming::tileKey(c.point), c.key);
        EXPECT_EQ(SRTMTileNaming::swCorner(c.key), c.corner);
        EXPECT_EQ(SRTMTileNaming::remoteURL(base, c.key), base + c.path);
    }
}

TEST(SRTMTileNamingTest, UnreadableDigitsReadAsZero) {
    struct Case {
        const char* key;
        TileCorner corner;
    };
    const Case cases[] = {
        {"", {0, 0}}, {"S", {0, 0}}, {"Sxx", {0, 0}}, {"S12W", {-12, 0}}, {"N1xE002", {0, 2}}, {"S05W1y0", {-5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SRTMTileNaming::swCorner(c.key), c.corner);
    }
}

TEST(DefaultCacheDirectoryTest, PrefersXdgThenHomeThenTemporary) {
    using Env = std::optional<std::string_view>;
    struct Case {
        Env xdgDataHome;
        Env home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/Tollaven/ElevationCache"},
        {std::nullopt, "/home/me", "/home/me/.local/share/Tollaven/ElevationCache"},
        {"", "/home/me", "/home/me/.local/share/Tollaven/ElevationCache"},
        {"relative/data", "/home/me", "/home/me/.local/share/Tollaven/ElevationCache"},
        {std::nullopt, std::nullopt, "/scratch/Tollaven/ElevationCache"},
        {std::nullopt, "", "/scratch/Tollaven/ElevationCache"},
        {"/data/me", std::nullopt, "/data/me/Tollaven/ElevationCache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(defaultCacheDirectory(c.xdgDataHome, c.home, "/scratch").string(), c.expected);
    }
}

TEST(ElevationErrorTest, DescriptionsAreExact) {
    struct Case {
        ElevationError error;
        ElevationError::Case errorCase;
        const char* description;
    };
    const Case cases[] = {
        {ElevationError::network("Connection refused"), ElevationError::Case::network,
         "Network error fetching elevation tile: Connection refused"},
        {ElevationError::badServerResponse(503), ElevationError::Case::badServerResponse,
         "Elevation server returned HTTP 503"},
        {ElevationError::badServerResponse(404), ElevationError::Case::badServerResponse,
         "Elevation server returned HTTP 404"},
        {ElevationError::unexpectedTileSize(1000), ElevationError::Case::unexpectedTileSize,
         "Elevation tile had an unexpected size (1000 bytes)"},
        {ElevationError::decompressionFailed(), ElevationError::Case::decompressionFailed,
         "Could not decompress elevation tile"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.error.what()), c.description);
        EXPECT_EQ(c.error.errorCase(), c.errorCase);
    }
    EXPECT_EQ(ElevationError::badServerResponse(503).number(), 503);
    EXPECT_EQ(ElevationError::network("x").underlyingError(), "x");
}

}  // namespace
}  // namespace kestrova
