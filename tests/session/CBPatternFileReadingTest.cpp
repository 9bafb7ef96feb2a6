#include "cb/CBPatternFileError.h"
#include "session/CBPatternFileReading.h"
#include "session/CBProfile.h"
#include "session/CBStation.h"

#include "support/ScratchFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

using testing::ScratchFolder;
using testing::writeText;

std::string repeated(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

std::string refusal(const std::filesystem::path& file) {
    try {
        CBPatternFileReading::read(file);
    } catch (const CBPatternFileError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(CBPatternFileReadingTest, ReadsByExtensionWithTheElevationFileBeside) {
    const ScratchFolder scratch;
    writeText(scratch.path() / "beam.AZ", "30\n0 1\n180 0.1\n");
    writeText(scratch.path() / "alone.az", "30\n0 1\n180 0.1\n");
    writeText(scratch.path() / "beam.el", "0 0\n0 1\n20 0.5\n");
    writeText(scratch.path() / "beam.ant", repeated(360, "-1,5\n"));
    const CBAntennaPattern splat = CBPatternFileReading::read(scratch.path() / "beam.AZ");
    EXPECT_EQ(splat.fileRotationDegrees, 30.0);
    EXPECT_NEAR(splat.frontToBackDb(), 20.0, 1e-9);
    EXPECT_TRUE(splat.hasElevation());
    EXPECT_FALSE(CBPatternFileReading::read(scratch.path() / "alone.az").hasElevation());
    EXPECT_EQ(CBPatternFileReading::read(scratch.path() / "beam.ant").azimuthOffsetDb(77.0), 0.0);
}

TEST(CBPatternFileReadingTest, RefusesInOneLineNamingTheFile) {
    const ScratchFolder scratch;
    const auto& dir = scratch.path();
    writeText(dir / "million.ant", repeated(1'000'000, "0\n"));
    writeText(dir / "nan.az", "0\n0 nan\n");
    writeText(dir / "binary.msi", std::string("HORIZONTAL 360\n\0\0", 18));
    writeText(dir / "broken.az", "0\n0 1\n");
    writeText(dir / "broken.el", "0 0\n0 -1\n");
    writeText(dir / "pattern.txt", "0\n");
    std::filesystem::create_directory(dir / "folder.ant");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.ant", "Pattern file missing.ant: not found, or not a file"},
        {"folder.ant", "Pattern file folder.ant: not found, or not a file"},
        {"million.ant", "Pattern file million.ant: is 1953 KiB, far larger than a pattern file"},
        {"nan.az", "Pattern file nan.az: line 2: the field \"nan\" is not a number"},
        {"binary.msi", "Pattern file binary.msi: holds binary data, not text"},
        {"broken.az", "Pattern file broken.az: elevation file: line 2: the field -1 is negative"},
        {"pattern.txt", "Pattern file pattern.txt: is not a pattern file (.az, .ant, .msi or .pln)"},
    };
    for (const auto& [file, message] : cases) {
        EXPECT_EQ(refusal(dir / file), message);
    }
}

TEST(CBPatternFileReadingTest, AStationKeepsItsPatternFileAndHeadingThroughItsProfile) {
    const ScratchFolder scratch;
    const auto file = scratch.path() / "beam.msi";
    writeText(file, "NAME b\nGAIN 6 dBi\nHORIZONTAL 360\n" + [] {
        std::string block;
        for (int d = 0; d < 360; ++d) block += std::to_string(d) + (d == 180 ? " 20\n" : " 0\n");
        return block;
    }());
    CBStation station;
    station.selectCategory(CBSetupCategory::base);
    const std::string before = station.profile("p", {}, std::nullopt)->encoded();
    EXPECT_EQ(before.find("pattern"), std::string::npos) << "no pattern, nothing new saved";
    EXPECT_EQ(before.find("beamHeading"), std::string::npos);

    station.selectedAntennaID = std::string(CBStation::customAntennaID);
    station.takePattern(file.string(), CBPatternFileReading::read(file));
    station.beamHeadingDegrees = 135.0;
    EXPECT_EQ(station.customGainDbi, 6.0);
    EXPECT_TRUE(station.isDirectional());
    EXPECT_EQ(station.setup().gainOffsetDb(315.0), -20.0);
    const CBProfile saved = *station.profile("p", {}, std::nullopt);
    EXPECT_EQ(saved.patternFile, file.string());
    EXPECT_EQ(saved.beamHeadingDegrees, 135.0);

    CBStation loaded;
    EXPECT_TRUE(loaded.apply(CBProfile::decoded(saved.encoded())).empty());
    EXPECT_FALSE(loaded.customPattern) << "named, not yet read";
    EXPECT_EQ(CBPatternFileReading::readStationPattern(loaded), std::nullopt);
    EXPECT_EQ(loaded.setup(), station.setup());

    // The file gone: the station loads whole, says so, and runs without the pattern.
    std::filesystem::remove(file);
    CBStation orphan;
    orphan.apply(saved);
    EXPECT_EQ(CBPatternFileReading::readStationPattern(orphan),
              "Pattern file beam.msi: not found, or not a file. The antenna is used without its pattern, in every "
              "direction alike.");
    EXPECT_FALSE(orphan.isDirectional());
    EXPECT_EQ(orphan.patternFile, file.string());
    EXPECT_EQ(orphan.customGainDbi, 6.0);
    EXPECT_EQ(orphan.profile("p", {}, std::nullopt)->patternFile, file.string()) << "saved again as it was";
}

TEST(CBPatternFileReadingTest, ShippedBeamsAreBaseAntennasWithTheirOwnPattern) {
    for (const char* id : {"yagi3", "quad2"}) {
        SCOPED_TRACE(id);
        CBProfile profile = *CBStation{}.profile("p", {}, std::nullopt);
        profile.category = CBSetupCategory::base;
        profile.antennaID = id;
        profile.beamHeadingDegrees = 200.0;
        CBStation station;
        EXPECT_TRUE(station.apply(profile).empty());
        const CBSetup setup = station.setup();
        ASSERT_TRUE(setup.pattern);
        EXPECT_FALSE(setup.hasElevationPattern()) << "their vertical cut is over ground, which the models add";
        EXPECT_GT(setup.gainDbi(), 6.0);
        EXPECT_EQ(setup.gainOffsetDb(200.0), setup.pattern->azimuthDb[0]);
        EXPECT_EQ(setup.gainOffsetDb(20.0), setup.pattern->azimuthDb[180]);
        EXPECT_EQ(station.profile("p", {}, std::nullopt)->beamHeadingDegrees, 200.0);
        EXPECT_FALSE(station.profile("p", {}, std::nullopt)->patternFile);
    }
}

}  // namespace
}  // namespace kestrova
