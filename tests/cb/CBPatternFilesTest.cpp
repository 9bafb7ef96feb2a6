#include "cb/CBPatternFileError.h"
#include "cb/CBPatternFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kestrova {
namespace {

using Plane = std::function<std::string(int degree)>;

std::string lines(int count, const Plane& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line(i) + "\n";
    return text;
}

// A cardioid-like beam: field 1 at the front, 0.1 (-20 dB) at the back.
double beamField(int degree) { return 0.55 + 0.45 * std::cos(degree * M_PI / 180.0); }

std::string splatAzimuth(double rotation = 45.0) {
    return std::to_string(rotation) + "\n"
           + lines(360, [](int d) { return std::to_string(d) + " " + std::to_string(beamField(d)); });
}

std::string radioMobile(int count) {
    return lines(count, [](int i) {
        if (i < 360) return std::to_string(20.0 * std::log10(beamField(i)));
        // Vertical plane: 1 dB down per degree away from the horizon (line 451).
        const int above = 90 - (i - 360);
        return std::to_string(-std::abs(above) * 0.1);
    });
}

std::string planet(const std::string& gainLine = "GAIN 5.0 dBd") {
    return "NAME test beam\nFREQUENCY 27.185\n" + gainLine + "\nHORIZONTAL 360\n"
           + lines(360, [](int d) { return std::to_string(d) + " " + std::to_string(-20.0 * std::log10(beamField(d))); })
           + "VERTICAL 360\n" + lines(360, [](int d) { return std::to_string(d) + " " + std::to_string(d == 10 ? 0.0 : 3.0); });
}

TEST(CBPatternFilesTest, EachFormatReadsTheSameBeam) {
    struct Case {
        const char* format;
        CBAntennaPattern pattern;
    };
    const Case cases[] = {
        {"splat", CBPatternFiles::splat(splatAzimuth())},
        {"radio mobile 360", CBPatternFiles::radioMobile(radioMobile(360))},
        {"radio mobile 541", CBPatternFiles::radioMobile(radioMobile(541))},
        {"radio mobile 720", CBPatternFiles::radioMobile(radioMobile(720))},
        {"planet", CBPatternFiles::planet(planet())},
    };
    for (const auto& [format, pattern] : cases) {
        SCOPED_TRACE(format);
        EXPECT_NEAR(pattern.azimuthOffsetDb(0.0), 0.0, 1e-5);
        EXPECT_NEAR(pattern.frontToBackDb(), 20.0, 1e-4);
        EXPECT_NEAR(pattern.azimuthOffsetDb(90.0), 20.0 * std::log10(0.55), 1e-4);
        EXPECT_NEAR(pattern.azimuthOffsetDb(-90.0), pattern.azimuthOffsetDb(270.0), 1e-12);
        EXPECT_NEAR(pattern.azimuthOffsetDb(720.5), 0.5 * (pattern.azimuthDb[0] + pattern.azimuthDb[1]), 1e-12);
    }
}

TEST(CBPatternFilesTest, FileStatementsBesideTheShape) {
    EXPECT_EQ(CBPatternFiles::splat(splatAzimuth(405.0)).fileRotationDegrees, 45.0);
    EXPECT_FALSE(CBPatternFiles::splat(splatAzimuth()).peakGainDbi);
    EXPECT_FALSE(CBPatternFiles::radioMobile(radioMobile(720)).peakGainDbi);
    // Planet's gain is in dBd unless it says dBi; the unit is any case.
    EXPECT_NEAR(*CBPatternFiles::planet(planet("GAIN 5.0 dBd")).peakGainDbi, 7.15, 1e-12);
    EXPECT_NEAR(*CBPatternFiles::planet(planet("GAIN 5.0")).peakGainDbi, 7.15, 1e-12);
    EXPECT_NEAR(*CBPatternFiles::planet(planet("gain 7.1 DBI")).peakGainDbi, 7.1, 1e-12);
    EXPECT_FALSE(CBPatternFiles::planet(planet("COMMENT no gain")).peakGainDbi);
}

TEST(CBPatternFilesTest, VerticalPlanesFaceUpward) {
    // Radio Mobile: from +90 down; our test plane loses 0.1 dB a degree off the horizon.
    const CBAntennaPattern mobile = CBPatternFiles::radioMobile(radioMobile(541));
    EXPECT_FALSE(CBPatternFiles::radioMobile(radioMobile(360)).hasElevation());
    EXPECT_NEAR(mobile.elevationOffsetDb(0.0), 0.0, 1e-9);
    EXPECT_NEAR(mobile.elevationOffsetDb(30.0), -3.0, 1e-6);
    EXPECT_NEAR(mobile.elevationOffsetDb(-45.5), -4.55, 1e-6);
    EXPECT_NEAR(mobile.elevationOffsetDb(120.0), -9.0, 1e-6);
    // Planet counts downward from the horizon: its peak at 10 is 10 degrees below.
    const CBAntennaPattern planetBeam = CBPatternFiles::planet(planet());
    EXPECT_NEAR(planetBeam.elevationOffsetDb(-10.0), 0.0, 1e-12);
    EXPECT_NEAR(planetBeam.elevationOffsetDb(10.0), -3.0, 1e-12);
    // SPLAT!: angles below the horizon, lowered further by the tilt; held beyond the file's ends.
    const CBAntennaPattern splat = CBPatternFiles::splat(splatAzimuth(), std::string("2 0\n-10 0.5\n0 1\n10 0.5\n90 0.1\n"));
    EXPECT_NEAR(splat.elevationOffsetDb(-2.0), 0.0, 1e-9);
    EXPECT_NEAR(splat.elevationOffsetDb(-12.0), 20.0 * std::log10(0.5), 1e-9);
    EXPECT_NEAR(splat.elevationOffsetDb(40.0), 20.0 * std::log10(0.5), 1e-9);
    EXPECT_NEAR(splat.elevationOffsetDb(3.0), 20.0 * std::log10(0.75), 1e-9);
}

TEST(CBPatternFilesTest, SparseSplatHeadingsInterpolateAroundNorth) {
    const CBAntennaPattern pattern = CBPatternFiles::splat("0\n0 1\n90 0.5\n180 0.1\n270 0.5\n360 1\n");
    EXPECT_NEAR(pattern.azimuthOffsetDb(45.0), 20.0 * std::log10(0.75), 1e-9);
    EXPECT_NEAR(pattern.azimuthOffsetDb(315.0), 20.0 * std::log10(0.75), 1e-9);
    const CBAntennaPattern zeros = CBPatternFiles::splat("0\n0 0.8\n180 0\n");
    EXPECT_EQ(zeros.azimuthOffsetDb(180.0), CBAntennaPattern::floorDb);
    EXPECT_NEAR(zeros.azimuthOffsetDb(0.0), 0.0, 1e-12);
}

struct Refusal {
    const char* name;
    std::function<CBAntennaPattern()> read;
    const char* reason;  // a piece of the message
};

TEST(CBPatternFilesTest, MalformedAndHostileFilesAreRefusedWithTheReason) {
    const std::string hugeSplat = "0\n" + lines(1'000'000, [](int) { return std::string("0 1"); });
    const std::string hugeMobile = lines(1'000'000, [](int) { return std::string("0"); });
    std::string nanMobile = radioMobile(360);
    nanMobile.replace(0, nanMobile.find('\n'), "nan");
    std::string badPlanetAngle = planet();
    badPlanetAngle.replace(badPlanetAngle.find("\n5 "), 3, "\n5.5 ");
    std::string repeatedPlanetAngle = planet();
    repeatedPlanetAngle.replace(repeatedPlanetAngle.find("\n5 "), 3, "\n4 ");
    const std::string shortPlanet = "NAME x\nHORIZONTAL 360\n0 0\n1 0\n";
    const Refusal cases[] = {
        {"splat empty", [] { return CBPatternFiles::splat(""); }, "empty"},
        {"splat no rotation line", [] { return CBPatternFiles::splat("0 1\n90 0.5\n"); }, "line 1: the first line"},
        {"splat NaN field", [] { return CBPatternFiles::splat("0\n0 1\n90 NaN\n"); }, "line 3: the field \"NaN\" is not a number"},
        {"splat infinite field", [] { return CBPatternFiles::splat("0\n0 inf\n"); }, "is not a number"},
        {"splat negative field", [] { return CBPatternFiles::splat("0\n0 1\n90 -0.2\n"); }, "line 3: the field -0.2 is negative"},
        {"splat azimuth past 360", [] { return CBPatternFiles::splat("0\n0 1\n361 0.5\n"); }, "outside 0 to 360"},
        {"splat three numbers", [] { return CBPatternFiles::splat("0\n0 1 2\n"); }, "line 2: expected an angle and a field"},
        {"splat rotation only", [] { return CBPatternFiles::splat("10\n"); }, "no pattern points"},
        {"splat all zero", [] { return CBPatternFiles::splat("0\n0 0\n90 0\n"); }, "every field is zero"},
        {"splat peak between whole degrees only", [] { return CBPatternFiles::splat("0\n0.2 0\n0.5 1\n0.8 0\n"); }, "zero at every whole degree"},
        {"splat number with junk", [] { return CBPatternFiles::splat("0\n0 1x\n"); }, "\"1x\" is not a number"},
        {"splat million lines", [hugeSplat] { return CBPatternFiles::splat(hugeSplat); }, "more than 4096 lines"},
        {"splat elevation tilt without azimuth", [] { return CBPatternFiles::splat("0\n0 1\n", std::string("3\n0 1\n")); }, "elevation file: line 1: the first line must hold only the tilt and its azimuth"},
        {"splat elevation angle", [] { return CBPatternFiles::splat("0\n0 1\n", std::string("0 0\n-20 1\n")); }, "elevation file: line 2: the angle -20 is outside -10 to 90"},
        {"radio mobile empty", [] { return CBPatternFiles::radioMobile(""); }, "has 0 values"},
        {"radio mobile 359 lines", [] { return CBPatternFiles::radioMobile(radioMobile(359)); }, "has 359 values; a Radio Mobile pattern has 360, 541 or 720"},
        {"radio mobile NaN", [nanMobile] { return CBPatternFiles::radioMobile(nanMobile); }, "line 1: the gain \"nan\" is not a number"},
        {"radio mobile two numbers", [] { return CBPatternFiles::radioMobile("0 0\n" + radioMobile(359)); }, "line 1: expected one gain"},
        {"radio mobile million lines", [hugeMobile] { return CBPatternFiles::radioMobile(hugeMobile); }, "more than 4096 lines"},
        {"planet no header or blocks", [] { return CBPatternFiles::planet(lines(360, [](int d) { return std::to_string(d) + " 0"; })); }, "no HORIZONTAL 360 block"},
        {"planet empty", [] { return CBPatternFiles::planet(""); }, "no HORIZONTAL 360 block"},
        {"planet block of 180", [] { return CBPatternFiles::planet("HORIZONTAL 180\n"); }, "HORIZONTAL must be followed by 360"},
        {"planet short block", [shortPlanet] { return CBPatternFiles::planet(shortPlanet); }, "HORIZONTAL has fewer than 360 lines"},
        {"planet fractional angle", [badPlanetAngle] { return CBPatternFiles::planet(badPlanetAngle); }, "the angle 5.5 is not a whole degree"},
        {"planet repeated angle", [repeatedPlanetAngle] { return CBPatternFiles::planet(repeatedPlanetAngle); }, "the angle 4 repeats"},
        {"planet gain unit", [] { return CBPatternFiles::planet(planet("GAIN 5 dBm")); }, "line 3: the gain's unit \"dBm\" is neither dBd nor dBi"},
        {"planet gain NaN", [] { return CBPatternFiles::planet(planet("GAIN nan dBi")); }, "line 3: the gain \"nan\" is not a number"},
        {"planet two horizontal blocks", [] { return CBPatternFiles::planet(planet() + "HORIZONTAL 360\n"); }, "a second HORIZONTAL block"},
    };
    for (const auto& [name, read, reason] : cases) {
        SCOPED_TRACE(name);
        try {
            read();
            ADD_FAILURE() << "accepted";
        } catch (const CBPatternFileError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(CBPatternFilesTest, PathElevationFollowsTheEarthBulge) {
    EXPECT_NEAR(pathElevationDegrees(100.0, 100.0), 45.0, 1e-3);
    EXPECT_EQ(pathElevationDegrees(5.0, 0.0), 0.0);
    // 10 km away the far end sits 5.9 m lower than flat ground would put it.
    const double bulge = 1e8 / (2.0 * 6371000.0 * 4.0 / 3.0);
    EXPECT_NEAR(pathElevationDegrees(bulge, 10'000.0), 0.0, 1e-12);
    EXPECT_LT(pathElevationDegrees(0.0, 10'000.0), 0.0);
}

}  // namespace
}  // namespace kestrova
