#include "cb/CBPatternFileError.h"
#include "session/CBPatternFileReading.h"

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

}  // namespace
}  // namespace kestrova
