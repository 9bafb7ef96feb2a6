#include "AppCommandLine.h"

#include <algorithm>

namespace kestrova {

std::string appUsageText() {
    return "Usage: kestrova [options]\n"
           "Opens the Kestrova window: how far a CB (27 MHz) station is heard over SRTM terrain and the\n"
           "user's own elevation models, drawn on a map. kestrova-coverage runs the same calculation\n"
           "from the command line.\n"
           "\n"
           "  --help                        print this help and exit\n"
           "  --version                     print the version and exit\n"
           "\n"
           "Qt's own options are understood too, among them -platform NAME, -display DISPLAY,\n"
           "-geometry GEOMETRY, -style STYLE and -reverse.\n";
}

std::optional<AppCommandLineAnswer> answerWithoutWindow(const std::vector<std::string>& arguments,
                                                        bool platformNamed) {
    const auto names = [&arguments](const char* option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (names("--help")) return AppCommandLineAnswer{appUsageText(), "", 0};
    if (names("--version")) return AppCommandLineAnswer{std::string("kestrova ") + KESTROVA_VERSION + "\n", "", 0};
    if (!platformNamed && !names("-platform")) {
        return AppCommandLineAnswer{"",
                                    "kestrova: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                                    "unset); kestrova-coverage runs the calculation without one\n",
                                    1};
    }
    return std::nullopt;
}

}  // namespace kestrova
