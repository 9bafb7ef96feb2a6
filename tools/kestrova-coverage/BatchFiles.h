#pragma once

#include "BatchCommandLine.h"
#include "session/CommandLine.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// Where a batch reads its stations and writes its files. Functions: each touches
// only the file or folder it is given, safe from any thread.
namespace kestrova::BatchFiles {

// The largest stations file read, in bytes.
inline constexpr std::size_t maxStationsBytes = 256u * 1024u * 1024u;

// The whole stations file, or standard input for "-" (`standardInput`; none reads
// as empty). Throws StationsFileError ("Couldn't read the stations file FILE:
// reason") when it can't be read or is larger than maxStationsBytes.
std::string readStations(const std::string& file, std::istream* standardInput);

// Makes `folder` (and its parents) when missing and checks that files can be
// made in it. Throws std::runtime_error, "Couldn't use DIR as the output folder:
// reason", when not.
void prepareFolder(const std::filesystem::path& folder);

// Every pattern the batch writes by: the summary's first, then those asked for.
std::vector<std::string> patterns(const BatchFilePatterns& asked);

// `options` with the files `asked` for, in `folder`, named after `stem`.
CoverageCommandOptions withFiles(CoverageCommandOptions options, const BatchFilePatterns& asked,
                                 const std::filesystem::path& folder, const std::string& stem);

// Whether `arguments` (as parseCommandLine reads them) name a --profile.
bool namesProfile(const std::vector<std::string>& arguments);

}  // namespace kestrova::BatchFiles
