// Reads arbitrary bytes as a kestrova-coverage command line, one argument per
// NUL-separated piece. Parsing either refuses with a one-line usage message or
// gives options whose tile server URL is http(s) and ends in "/"; since a repeated
// option keeps its last value, an accepted command line given twice in a row must
// parse to the same options, but for the terrain folders, which add up (given
// twice, each is named twice, in the same order). Command lines naming --profile or --pattern-file are skipped: they
// read a file, and the fuzzer must not wander the file system.
#include "session/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool usableTileServer(const std::optional<std::string>& url) {
    return !url || ((url->starts_with("http://") || url->starts_with("https://")) && url->ends_with('/'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    if (size > 0) arguments.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) arguments.emplace_back();
        else arguments.back().push_back(static_cast<char>(data[i]));
    }
    for (const auto& argument : arguments) {
        if (argument.starts_with("--profile") || argument.starts_with("--pattern-file")) return 0;
    }

    kestrova::CoverageCommandOptions options;
    try {
        options = kestrova::parseCommandLine(arguments);
    } catch (const kestrova::CommandLineError& refused) {
        if (std::string(refused.what()).empty()) std::abort();
        return 0;
    }
    if (!usableTileServer(options.tileServerURL)) std::abort();

    std::vector<std::string> twice = arguments;
    twice.insert(twice.end(), arguments.begin(), arguments.end());
    kestrova::CoverageCommandOptions expected = options;
    expected.terrainFolders.insert(expected.terrainFolders.end(), options.terrainFolders.begin(),
                                   options.terrainFolders.end());
    try {
        if (!(kestrova::parseCommandLine(twice) == expected)) std::abort();
    } catch (const kestrova::CommandLineError&) {
        std::abort();
    }
    return 0;
}
