#include "cb/CBPowerMode.h"

#include "base/TextFormat.h"

namespace kestrova {

std::optional<std::string> limitWarning(CBPowerMode mode, double watts) {
    const std::optional<double> limit = fccLimitWatts(mode);
    if (!limit || !(watts > *limit)) return std::nullopt;
    return TextFormat::general(watts) + " W is above the FCC Part 95 CB limit of " + TextFormat::general(*limit)
           + " " + std::string(unitLabel(mode)) + ".";
}

}  // namespace kestrova
