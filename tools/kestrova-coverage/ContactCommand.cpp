#include "ContactCommand.h"

#include "ContactPathCSV.h"
#include "ExportFile.h"
#include "cb/ContactCheck.h"
#include "cb/ContactReportText.h"
#include "elevation/TerrainAccount.h"
#include "elevation/TerrainRecorder.h"

#include <exception>
#include <optional>
#include <ostream>

namespace kestrova {

int runContactCommand(const CoverageCommandOptions& options, const CBSetup& setup, const SiteParameters& parameters,
                      std::ostream& out, std::ostream& err, const CoverageCommandEnvironment& environment) {
    std::optional<ContactReport> report;
    try {
        TerrainRecorder terrain(
            environment.makeElevationProvider(options.tileServerURL, options.cacheDirectory, options.terrainFolders));
        report = checkContact(setup, parameters, *options.contactTarget, terrain,
                              options.coverageSampling ? ContactSampling::coverageSample
                                                       : ContactSampling::fineProfile);
        if (const std::string notice = terrainNotice(terrain.account()); !notice.empty()) err << notice << "\n";
    } catch (const ContactCheckError& error) {
        err << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        err << "Contact check failed: " << error.what() << "\n";
        return 1;
    }
    if (!exportFile(options.pathCSVFile, [&] { return contactPathCSV(*report); }, err)) return 1;
    out << contactReportText(*report);
    return 0;
}

}  // namespace kestrova
