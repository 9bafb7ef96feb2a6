#include "CoverageCommand.h"

#include "BatchCommand.h"
#include "BatchCommandLine.h"
#include "session/CommandLine.h"
#include "ContactCommand.h"
#include "NetworkCommand.h"
#include "RelayCommand.h"
#include "ProgressBar.h"
#include "StationRun.h"

#include <exception>
#include <ostream>

namespace kestrova {

int runCoverageCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                       const CoverageCommandEnvironment& environment) {
    CoverageCommandOptions options;
    std::optional<BatchCommandOptions> batch;
    const bool isBatch = isBatchCommandLine(arguments);
    try {
        if (isBatch) {
            batch = parseBatchCommandLine(arguments);
            options = batch->shared;
        } else {
            options = parseCommandLine(arguments);
        }
    } catch (const CommandLineError& error) {
        err << error.what() << "\n";
        return isBatch ? unusableBatchStatus : 2;
    }
    if (options.request == CoverageCommandOptions::Request::help) {
        out << usageText() << batchUsageText();
        return 0;
    }
    if (options.request == CoverageCommandOptions::Request::version) {
        out << "kestrova-coverage " << KESTROVA_VERSION << "\n";
        return 0;
    }

    if (batch) {
        return batch->network ? runNetworkCommand(*batch, out, err, environment)
                              : runBatchCommand(*batch, out, err, environment);
    }

    const CBStation& station = options.station;
    for (const std::string& note : options.notes) err << note << "\n";
    // A contact check over its own fine profile does not use the analysis radius;
    // one that scores the coverage run's sample does.
    const bool usesRadius = !options.contactTarget || options.coverageSampling;
    if (const auto refusal = usesRadius ? station.runRefusal() : station.contactRefusal()) {
        err << *refusal << "\n";
        return 2;
    }
    const SiteParameters parameters = *station.siteParameters();
    const CBSetup runSetup = station.setup();
    if (options.contactTarget) return runContactCommand(options, runSetup, parameters, out, err, environment);
    if (options.relayOther) return runRelayCommand(options, runSetup, parameters, out, err, environment);

    ProgressBar bar(err);
    const bool showProgress = environment.errorIsTerminal && !options.quiet;
    std::shared_ptr<ElevationProviding> source;
    try {
        source =
            environment.makeElevationProvider(options.tileServerURL, options.cacheDirectory, options.terrainFolders);
    } catch (const std::exception& error) {
        err << "Coverage calculation failed: " << error.what() << "\n";
        return 1;
    }
    StationRunSettings settings;
    if (showProgress) settings.bar = &bar;
    settings.loadFilesEarly = true;
    const StationOutcome outcome = runStation(options, source, environment, settings);
    for (const std::string& notice : outcome.notices) err << notice << "\n";
    if (outcome.status != 0) {
        err << outcome.error << "\n";
        return outcome.status;
    }
    out << outcome.summary;
    return 0;
}

}  // namespace kestrova
