#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// What `kestrova` prints for --help or --version: answered from the arguments
// alone, before Qt loads its platform plugin, so neither needs a display.
struct AppCommandLineAnswer {
    std::string text;  // for standard output
    int status = 0;
    bool operator==(const AppCommandLineAnswer&) const = default;
};

// The answer for a command line naming --help or --version (--help wins, as with
// kestrova-coverage); none for any other, which goes to Qt and the window.
std::optional<AppCommandLineAnswer> answerWithoutWindow(const std::vector<std::string>& arguments);

std::string appUsageText();

}  // namespace kestrova
