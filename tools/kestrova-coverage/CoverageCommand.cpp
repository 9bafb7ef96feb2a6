#include "CoverageCommand.h"

#include "AtomicFiles.h"
#include "BoundaryCSV.h"
#include "CoverageOptions.h"
#include "ProgressBar.h"
#include "SectorGeoJSON.h"
#include "SectorKML.h"
#include "cb/CBBands.h"
#include "cb/CBLineOfSightModel.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/CoverageCalculator.h"
#include "session/CBProfileDocument.h"
#include "session/CBProfileError.h"

#include <atomic>
#include <chrono>
#include <ostream>

#ifndef KESTROVA_VERSION
#error "KESTROVA_VERSION must be defined by the build"
#endif

namespace kestrova {

namespace {

// Loads the profile (when one is named) and applies the options; the refusal
// text when the station can't run.
std::optional<std::string> prepareStation(const CoverageOptions& options, CBStation& station) {
    if (options.profileFile) {
        try {
            station.apply(CBProfileDocument::read(*options.profileFile).profile);
        } catch (const std::exception& error) {
            return std::string("Couldn't load profile: ") + error.what();
        }
    }
    if (auto refusal = applyStationOptions(station, options.station)) return refusal;
    return station.runRefusal();
}

CoverageResult calculate(const CoverageOptions& options, const CBStation& station, std::ostream& err,
                         bool showProgress) {
    auto provider = std::make_shared<SRTMElevationProvider>(options.cacheDirectory,
                                                            std::make_shared<CurlHttpClient>(),
                                                            options.tileServerURL.value_or(defaultTileServerURL()));
    const CoverageCalculator calculator(provider);
    const SiteParameters parameters = *station.siteParameters();
    const CBSetup runSetup = station.setup();
    const auto& bands = CBBands::all();
    // The bar's line is ended once, and only when one was drawn, so that a
    // failure message after it still starts a line of its own.
    std::atomic<bool> drawn = false;
    CoverageCalculator::Progress progress;
    if (showProgress) {
        progress = [&err, &drawn](double fraction) {
            err << ProgressBar::line(fraction) << std::flush;
            drawn = true;
        };
    }
    const auto endLine = [&err, &drawn] {
        if (drawn) err << "\n";
    };
    try {
        auto result = calculator.computeCoverage(
            parameters, CBLineOfSightModel{}, std::vector<CoverageBand>(bands.begin(), bands.end()),
            [runSetup](double bearingDegrees) { return runSetup.gainOffsetDb(bearingDegrees); }, progress);
        endLine();
        return result;
    } catch (...) {
        endLine();
        throw;
    }
}

// What each requested file holds; the failure line when one can't be made.
std::variant<std::vector<OutputFile>, std::string> outputs(const CoverageOptions& options, const CBStation& station,
                                                           const CoverageResult& result) {
    std::vector<OutputFile> files;
    if (options.saveProfileFile) {
        try {
            const auto savedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
            files.push_back({*options.saveProfileFile, station.profile("CBProfile", savedAt, result)->encoded()});
        } catch (const std::exception& error) {
            return std::string("Couldn't save profile: ") + error.what();
        }
    }
    const std::pair<const std::optional<std::filesystem::path>*, std::string (*)(const CoverageResult&)> makers[] = {
        {&options.geojsonFile, SectorGeoJSON::make},
        {&options.kmlFile, SectorKML::make},
        {&options.csvFile, BoundaryCSV::make},
    };
    for (const auto& [file, make] : makers) {
        if (!*file) continue;
        try {
            files.push_back({**file, make(result)});
        } catch (const std::exception& error) {
            return "Couldn't write " + (*file)->string() + ": " + error.what();
        }
    }
    return files;
}

}  // namespace

int runCoverageCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                       bool errIsTerminal) {
    const auto parsed = parseCoverageOptions(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << usage->message << "\n";
        return CoverageExit::invalidInput;
    }
    const auto& options = std::get<CoverageOptions>(parsed);
    if (options.help) {
        out << coverageUsageText();
        return CoverageExit::done;
    }
    if (options.version) {
        out << "kestrova-coverage " << KESTROVA_VERSION << "\n";
        return CoverageExit::done;
    }

    CBStation station;
    if (const auto refusal = prepareStation(options, station)) {
        err << *refusal << "\n";
        return CoverageExit::invalidInput;
    }

    CoverageResult result;
    try {
        result = calculate(options, station, err, errIsTerminal && !options.quiet);
    } catch (const std::exception& error) {
        err << "Coverage calculation failed: " << error.what() << "\n";
        return CoverageExit::failed;
    }

    const auto files = outputs(options, station, result);
    if (const auto* failure = std::get_if<std::string>(&files)) {
        err << *failure << "\n";
        return CoverageExit::failed;
    }
    try {
        writeFilesAtomically(std::get<std::vector<OutputFile>>(files));
    } catch (const OutputFileError& error) {
        const bool profile = options.saveProfileFile && error.file() == *options.saveProfileFile;
        err << (profile ? "Couldn't save profile: " : "Couldn't write ") << error.what() << "\n";
        return CoverageExit::failed;
    }

    out << *station.summaryText(result) << "\n";
    return CoverageExit::done;
}

}  // namespace kestrova
