#include "CoverageCommand.h"

#include "elevation/CachedElevationView.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv) {
    using namespace kestrova;
    CoverageCommandEnvironment environment;
    environment.makeElevationProvider = [](const std::optional<std::string>& tileServerURL,
                                           const std::optional<std::filesystem::path>& cacheDirectory) {
        return std::make_shared<SRTMElevationProvider>(cacheDirectory, std::make_shared<CurlHttpClient>(),
                                                       tileServerURL.value_or(defaultTileServerURL()));
    };
    // The picture shows only the tiles the run already holds; it downloads nothing.
    environment.reliefHeights = [](ElevationProviding& runSource) -> std::unique_ptr<ElevationProviding> {
        return std::make_unique<CachedElevationView>(dynamic_cast<SRTMElevationProvider&>(runSource));
    };
    environment.now = [] { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); };
    environment.errorIsTerminal = isatty(STDERR_FILENO) == 1;
    return runCoverageCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, environment);
}
