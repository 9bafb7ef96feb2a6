#include "CoverageCommand.h"
#include "session/CsvText.h"
#include "LinkedCoverageFiles.h"

#include "base/RawValue.h"
#include "base/TextFormat.h"
#include "cb/CBPredictionModel.h"
#include "geodesy/CoordinateParsing.h"
#include "geodesy/GeoMath.h"
#include "support/FakeElevationSources.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"
#include "support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using Arguments = std::vector<std::string>;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const Arguments& arguments, std::shared_ptr<ElevationProviding> terrain) {
    CoverageCommandEnvironment environment;
    environment.makeElevationProvider = [terrain](const auto&, const auto&, const auto&) { return terrain; };
    environment.files = std::make_shared<LinkedCoverageFiles>();
    environment.now = [] { return std::chrono::sys_seconds{std::chrono::seconds{1797403856}}; };
    environment.workerCount = testing::workerCount();
    std::ostringstream out, err;
    const int status = runCoverageCommand(arguments, out, err, environment);
    return {status, out.str(), err.str()};
}

const Arguments station{"--coordinates", "52, 4", "--quiet"};

Arguments with(const Arguments& more) {
    Arguments arguments = station;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// A ridge 6 km north of the station: the CB model is blocked behind it, and the
// models' levels differ everywhere.
const auto ridge = std::make_shared<testing::FunctionElevation>([](const GeoCoordinate& at) {
    const double north = (at.latitude - 52.0) * 111'000.0;
    return 30.0 + 120.0 * std::exp(-std::pow((north - 6000.0) / 800.0, 2.0));
});

// The line of the contact report where each model prints its level; none: the
// model gave no level there.
std::optional<std::string> contactLevel(const std::string& report, CBPredictionModel model) {
    static const std::map<CBPredictionModel, std::regex> lines{
        {CBPredictionModel::cbLineOfSight, std::regex("Predicted level: (-?[0-9]+\\.[0-9]) dBm")},
        {CBPredictionModel::longleyRice, std::regex("Longley-Rice loss: [^\\n]*level (-?[0-9]+\\.[0-9]) dBm")},
        {CBPredictionModel::groundWave, std::regex("Ground wave loss: [^\\n]*level (-?[0-9]+\\.[0-9]) dBm")},
    };
    const auto line = lines.find(model);
    if (line == lines.end()) {
        ADD_FAILURE() << "no contact report line for " << commandName(model);
        return std::nullopt;
    }
    std::smatch match;
    if (!std::regex_search(report, match, line->second)) return std::nullopt;
    return match[1].str();
}

const std::vector<GeoCoordinate> targets{
    GeoMath::destination({52.0, 4.0}, 90.0, 4000.0),  GeoMath::destination({52.0, 4.0}, 0.0, 3000.0),
    GeoMath::destination({52.0, 4.0}, 0.0, 12000.0), GeoMath::destination({52.0, 4.0}, 10.0, 25000.0),
    GeoMath::destination({52.0, 4.0}, 200.0, 1500.0),
};

std::string reportsFile(const testing::ScratchFolder& folder) {
    std::string csv = "name,coordinates,s_meter\n";
    for (std::size_t i = 0; i < targets.size(); ++i) {
        csv += "P" + std::to_string(i) + ",\"" + CoordinateParsing::format(targets[i]) + "\",S5\n";
    }
    csv += "bad,\"52.1\",S5\n";
    const auto file = folder.path() / "reports.csv";
    testing::writeText(file, csv);
    return file.string();
}

TEST(ReportsCommand, EachReportsLevelsAreThoseTheContactCheckPrintsThereForEveryModel) {
    testing::ScratchFolder folder;
    const std::string scored = (folder.path() / "scored.csv").string();
    const Outcome outcome = run(with({"--reports", reportsFile(folder), "--reports-csv", scored}), ridge);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<CsvText::Record> rows = CsvText::parse(testing::contentsOf(scored));
    ASSERT_EQ(rows.size(), targets.size() + 1);
    const std::vector<std::string>& header = rows[0].fields;
    std::size_t blocked = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::vector<std::string>& row = rows[i + 1].fields;
        ASSERT_EQ(row.size(), header.size());
        const Outcome contact = run(with({"--to", CoordinateParsing::format(targets[i])}), ridge);
        ASSERT_EQ(contact.status, 0) << contact.err;
        for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
            const auto column = std::find(header.begin(), header.end(), std::string(commandName(model)) + "_dbm");
            ASSERT_NE(column, header.end()) << commandName(model);
            const std::string cell = row[static_cast<std::size_t>(column - header.begin())];
            EXPECT_EQ(cell, contactLevel(contact.out, model).value_or("")) << commandName(model) << " at " << i;
            blocked += cell.empty();
        }
    }
    EXPECT_GT(blocked, 0u);  // the ridge hides a target from the CB model
}

TEST(ReportsCommand, TheTableFollowsTheSummaryAndTheCsvSaysWhichRowsCounted) {
    testing::ScratchFolder folder;
    const std::string scored = (folder.path() / "scored.csv").string();
    const Outcome outcome = run(with({"--reports", reportsFile(folder), "--reports-csv", scored}), ridge);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out, HasSubstr("\n\nSignal reports: 5 reports read; 1 entry skipped: line 7: coordinates "
                                       "\"52.1\" are not a valid position\nScored: 5 of 5 reports\n"
                                       "model       reports   bias    RMS  median |error|"));
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
        EXPECT_THAT(outcome.out, HasSubstr("\n" + std::string(commandName(model)) + " ")) << commandName(model);
    }
    EXPECT_THAT(outcome.out, HasSubstr("\nBest fitting: "));
    const std::vector<std::string> lines = testing::linesOf(testing::contentsOf(scored));
    std::string header = "name,lat,lon,distance_km,bearing_deg,observed_dbm,heard";
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) header += "," + std::string(commandName(model)) + "_dbm";
    EXPECT_EQ(lines.at(0), header + ",used,why_not");
    EXPECT_THAT(lines.at(1), ::testing::StartsWith("P0,51.999986,4.058430,4.000,90.0,-97.0,,"));
    EXPECT_THAT(lines.at(1), ::testing::EndsWith(",yes,"));
}

TEST(ReportsCommand, TheCalibrationMovesEveryModelsLevelAndTheSummarySaysSo) {
    const std::string target = CoordinateParsing::format(targets[0]);
    const Outcome plain = run(with({"--to", target}), ridge);
    const Outcome calibrated = run(with({"--to", target, "--calibration-db", "5"}), ridge);
    ASSERT_EQ(calibrated.status, 0) << calibrated.err;
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
        const auto before = contactLevel(plain.out, model);
        const auto after = contactLevel(calibrated.out, model);
        ASSERT_TRUE(before && after) << commandName(model);
        EXPECT_NEAR(std::stod(*after) - std::stod(*before), 5.0, 0.11) << commandName(model);
    }
    EXPECT_THAT(run(with({"--calibration-db", "-3.5"}), ridge).out,
                HasSubstr("\nCalibration: -3.5 dB added to every predicted level (typed)\n"));
    EXPECT_THAT(run(with({}), ridge).out, ::testing::Not(HasSubstr("Calibration")));
}

TEST(ReportsCommand, AReportsFileThatCantBeReadEndsWithOneLineBeforeAnyRun) {
    testing::ScratchFolder folder;
    const auto notReports = folder.path() / "notes.txt";
    testing::writeText(notReports, "S7 on the hill\n");
    const auto noColumns = folder.path() / "columns.csv";
    testing::writeText(noColumns, "where,how\nhill,S7\n");
    const auto failing = std::make_shared<testing::FailingElevation>(ridge, [](const GeoCoordinate&) { return true; });
    const std::pair<std::string, const char*> cases[] = {
        {(folder.path() / "missing.csv").string(), "Couldn't read the signal reports: Couldn't read"},
        {notReports.string(), "Couldn't read the signal reports: Signal reports are read from .csv, .adi"},
        {noColumns.string(), "Couldn't read the signal reports: The CSV file needs lat and lon columns"},
    };
    for (const auto& [file, message] : cases) {
        const Outcome outcome = run(with({"--reports", file}), failing);
        EXPECT_EQ(outcome.status, 2) << file;
        EXPECT_THAT(outcome.err, ::testing::StartsWith(message)) << file;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(ReportsCommand, ABatchRowNamesItsStationsReports) {
    testing::ScratchFolder folder;
    const std::string reports = reportsFile(folder);
    const auto stations = folder.path() / "stations.csv";
    testing::writeText(stations, "name,lat,lon,reports\nwith,52,4," + reports + "\nwithout,52.2,4,\n");
    const Outcome outcome =
        run({"--batch", stations.string(), "--out", (folder.path() / "atlas").string(), "--quiet"}, ridge);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(testing::contentsOf(folder.path() / "atlas" / "with.txt"), HasSubstr("\nSignal reports: 5 reports"));
    EXPECT_THAT(testing::contentsOf(folder.path() / "atlas" / "without.txt"),
                ::testing::Not(HasSubstr("Signal reports")));
    EXPECT_EQ(run({"--batch", stations.string(), "--out", "atlas", "--reports-csv", "x.csv"}, ridge).status, 255);
}

}  // namespace
}  // namespace kestrova
