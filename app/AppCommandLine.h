#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrova {

// What `kestrova` answers from its command line alone, before Qt loads its
// platform plugin: --help and --version, which need no display, and the lack of
// a display, which Qt would answer by aborting.
struct AppCommandLineAnswer {
    std::string out;  // for standard output
    std::string err;  // for standard error
    int status = 0;
    bool operator==(const AppCommandLineAnswer&) const = default;
};

inline void PrintTo(const AppCommandLineAnswer& answer, std::ostream* os) {
    *os << "{out \"" << answer.out << "\", err \"" << answer.err << "\", status " << answer.status << "}";
}

// The answer for a command line naming --help or --version (--help wins, as with
// kestrova-coverage), or for one that would open a window with no platform to
// open it on: `platformNamed` says whether DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM is set, and -platform counts as well. None otherwise: the
// command line goes to Qt and the window.
std::optional<AppCommandLineAnswer> answerWithoutWindow(const std::vector<std::string>& arguments,
                                                        bool platformNamed);

std::string appUsageText();

}  // namespace kestrova
