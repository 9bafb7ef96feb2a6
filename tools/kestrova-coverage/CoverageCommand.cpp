#include "CoverageCommand.h"

#include "CommandLine.h"
#include "ContactCommand.h"
#include "CoverageExport.h"
#include "ExportFile.h"
#include "ProgressBar.h"
#include "cb/CBCoverageRun.h"
#include "engine/CoverageCalculator.h"
#include "session/CBProfileDocument.h"
#include "session/CBProfileError.h"

#include <exception>
#include <ostream>

namespace kestrova {

int runCoverageCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                       const CoverageCommandEnvironment& environment) {
    CoverageCommandOptions options;
    try {
        options = parseCommandLine(arguments);
    } catch (const CommandLineError& error) {
        err << error.what() << "\n";
        return 2;
    }
    if (options.request == CoverageCommandOptions::Request::help) {
        out << usageText();
        return 0;
    }
    if (options.request == CoverageCommandOptions::Request::version) {
        out << "kestrova-coverage " << KESTROVA_VERSION << "\n";
        return 0;
    }

    const CBStation& station = options.station;
    if (const auto refusal = station.runRefusal()) {
        err << *refusal << "\n";
        return 2;
    }
    const SiteParameters parameters = *station.siteParameters();
    const CBSetup runSetup = station.setup();
    if (options.contactTarget) return runContactCommand(options, runSetup, parameters, out, err, environment);

    std::optional<CoverageResult> result;
    ProgressBar bar(err);
    const bool showProgress = environment.errorIsTerminal && !options.quiet;
    try {
        const CoverageCalculator calculator(
            environment.makeElevationProvider(options.tileServerURL, options.cacheDirectory));
        result = runCBCoverage(calculator, runSetup, parameters, [&](double fraction) {
            if (showProgress) bar.show(fraction);
        });
        bar.finish();
    } catch (const std::exception& error) {
        bar.finish();
        err << "Coverage calculation failed: " << error.what() << "\n";
        return 1;
    }

    if (options.saveProfileFile) {
        try {
            CBProfileDocument{*station.profile("CBProfile", environment.now(), result)}.write(*options.saveProfileFile);
        } catch (const CBProfileError& error) {
            err << "Couldn't save profile: " << error.what() << "\n";
            return 1;
        }
    }
    const char* const stationLabel = "CB station";
    const bool exported =
        exportFile(options.geoJSONFile, [&] { return CoverageExport::geoJSON(*result, stationLabel); }, err) &&
        exportFile(options.kmlFile, [&] { return CoverageExport::kml(*result, stationLabel); }, err) &&
        exportFile(options.csvFile, [&] { return CoverageExport::csv(*result); }, err);
    if (!exported) return 1;

    out << *station.summaryText(result) << "\n";
    return 0;
}

}  // namespace kestrova
