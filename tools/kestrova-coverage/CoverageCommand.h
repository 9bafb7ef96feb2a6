#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace kestrova {

// Exit statuses of kestrova-coverage.
namespace CoverageExit {
inline constexpr int done = 0;
inline constexpr int failed = 1;        // the calculation or an output file failed
inline constexpr int invalidInput = 2;  // usage, profile or station refused
}  // namespace CoverageExit

// Runs one kestrova-coverage command: parses `arguments` (without the program
// name), loads the profile, applies the options, runs the CB coverage
// calculation over SRTM terrain, writes the requested files all or nothing and
// prints the summary on `out`. Every failure is one line on `err`. The progress
// bar goes to `err` only when `errIsTerminal`. Returns the exit status.
// Touches only the files and folders the arguments name (and the tile cache);
// safe to run on several threads with different streams and files.
int runCoverageCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                       bool errIsTerminal);

}  // namespace kestrova
