// The model against Debian's SPLAT! 1.4.2 (its older ITM, -olditm) run as an
// external program on synthetic terrain it reads from its own data files.
#include "itm/PointToPoint.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova::itm {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) &&
            (fs::status(candidate, error).permissions() & fs::perms::others_exec) != fs::perms::none) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The terrain: one SPLAT! data file for the cell 40-41° N, 74-75° W, 1200 ×
// 1200 posts 3 arc-seconds apart. Heights vary only with latitude, so a path
// along the meridian 74.5° W reads the same heights whatever SPLAT! does
// across it. Row 0 is the southern edge, 40° N.
using RowHeight = int (*)(int row);

int flatRow(int) { return 200; }

// A 300 m ridge 80 rows wide on 200 m ground, its crest 295 rows from the
// transmitter: no horizon lands on a multiple of ten intervals, where the
// model's ground fits would cut at an exact sample and SPLAT!'s rounding of
// its step could tip them either way.
int ridgeRow(int row) { return 200 + std::max(0, 300 - std::abs(row - 415) * 15 / 2); }

void writeDataFile(const fs::path& folder, RowHeight height) {
    // Four header lines (west, south, east, north edges, longitudes in degrees
    // west), then the posts row by row from the south, each row from the east.
    std::ofstream out(folder / "40:41:74:75.sdf");
    out << "75\n40\n74\n41\n";
    for (int row = 0; row < 1200; ++row) {
        const std::string post = std::to_string(height(row)) + "\n";
        std::string line;
        line.reserve(post.size() * 1200);
        for (int column = 0; column < 1200; ++column) line += post;
        out << line;
    }
}

constexpr int transmitterRow = 120;  // 40.1° N
constexpr int receiverRow = 720;     // 40.6° N

void writeSite(const fs::path& file, const char* name, int row, double heightMeters) {
    std::ofstream(file) << name << "\n" << 40.0 + row / 1200.0 << "\n74.5\n" << heightMeters << " meters\n";
}

void writeModelParameters(const fs::path& file, Polarization polarization) {
    std::ofstream(file) << "15.000 ; relative permittivity\n"
                        << "0.005 ; conductivity, S/m\n"
                        << "301.000 ; N_0\n"
                        << "27.185 ; MHz\n"
                        << "5 ; continental temperate\n"
                        << (polarization == Polarization::vertical ? 1 : 0) << " ; polarization\n"
                        << "0.50 ; situations\n"
                        << "0.50 ; time\n";
}

// "Longley-Rice path loss: 155.79 dB" from the path report SPLAT! writes.
std::optional<double> reportedLossDb(const fs::path& report) {
    std::ifstream in(report);
    const std::string label = "Longley-Rice path loss:";
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(label);
        if (at != std::string::npos) return std::strtod(line.c_str() + at + label.size(), nullptr);
    }
    return std::nullopt;
}

struct OracleCase {
    const char* name;
    RowHeight terrain;
    double transmitterHeightMeters;
    double receiverHeightMeters;
    Polarization polarization;
};

void PrintTo(const OracleCase& c, std::ostream* out) { *out << c.name; }

class ItmAgainstSplat : public ::testing::TestWithParam<OracleCase> {};

TEST_P(ItmAgainstSplat, AgreesWithinFiveHundredthsOfADecibel) {
    if (!programOnPath("splat")) GTEST_SKIP() << "SPLAT! is not installed (Debian package splat): skipped.";
    const OracleCase& c = GetParam();

    kestrova::testing::ScratchFolder folder;
    writeDataFile(folder.path(), c.terrain);
    writeSite(folder.path() / "tx.qth", "TX", transmitterRow, c.transmitterHeightMeters);
    writeSite(folder.path() / "rx.qth", "RX", receiverRow, c.receiverHeightMeters);
    writeModelParameters(folder.path() / "tx.lrp", c.polarization);
    const std::string command = "cd '" + folder.path().string() +
                                "' && splat -t tx.qth -r rx.qth -metric -olditm > splat.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "splat failed; see " << folder.path() / "splat.log";
    const auto splatLoss = reportedLossDb(folder.path() / "TX-to-RX.txt");
    ASSERT_TRUE(splatLoss) << "no path loss in SPLAT!'s report";

    // SPLAT! walks the meridian one post at a time (1/1200° on its 3959-mile
    // earth, the 92.668 m steps of its profile output), appends the receiver's
    // point and leaves the last two samples out of the model's profile.
    constexpr double postSpacingMeters = 3959.0 * 1609.344 * std::numbers::pi / 180.0 / 1200.0;
    std::vector<double> elevations;
    for (int row = transmitterRow; row < receiverRow; ++row) elevations.push_back(c.terrain(row));

    ItmParameters parameters;
    parameters.transmitterHeightMeters = c.transmitterHeightMeters;
    parameters.receiverHeightMeters = c.receiverHeightMeters;
    parameters.frequencyMHz = 27.185;
    parameters.polarization = c.polarization;
    parameters.groundRelativePermittivity = 15.0;
    parameters.groundConductivitySiemensPerMeter = 0.005;
    parameters.seaLevelRefractivityNUnits = 301.0;
    parameters.climate = RadioClimate::continentalTemperate;
    parameters.variabilityMode = 12;
    const auto ours = predictPointToPoint({elevations, postSpacingMeters}, parameters);
    ASSERT_TRUE(ours.ok()) << ours;
    EXPECT_NEAR(ours.basicTransmissionLossDb, *splatLoss, 0.05) << ours;
}

INSTANTIATE_TEST_SUITE_P(
    FlatAndRidgePaths, ItmAgainstSplat,
    ::testing::Values(OracleCase{"FlatLowVertical", flatRow, 10.0, 2.0, Polarization::vertical},
                      OracleCase{"FlatLowHorizontal", flatRow, 10.0, 2.0, Polarization::horizontal},
                      OracleCase{"FlatHighVertical", flatRow, 30.0, 5.0, Polarization::vertical},
                      OracleCase{"FlatHighHorizontal", flatRow, 30.0, 5.0, Polarization::horizontal},
                      OracleCase{"RidgeLowVertical", ridgeRow, 10.0, 2.0, Polarization::vertical},
                      OracleCase{"RidgeLowHorizontal", ridgeRow, 10.0, 2.0, Polarization::horizontal},
                      OracleCase{"RidgeHighVertical", ridgeRow, 30.0, 5.0, Polarization::vertical},
                      OracleCase{"RidgeHighHorizontal", ridgeRow, 30.0, 5.0, Polarization::horizontal}),
    [](const ::testing::TestParamInfo<OracleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova::itm
