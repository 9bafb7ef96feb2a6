#pragma once

#include "geodesy/GeoCoordinate.h"

#include <optional>
#include <string>

namespace kestrova {

// What an operator observed of the station at one place: a level, whether it
// was heard, or both. Plain value: safe to copy between threads.
struct SignalReport {
    std::string name;
    GeoCoordinate position;
    // How far the true position may lie from `position`: 0 for a coordinate,
    // the half diagonal of a Maidenhead square for a locator.
    double positionUncertaintyMeters = 0.0;
    std::optional<double> observedDbm;
    std::optional<bool> heard;
    std::string time;
    std::optional<double> receiverHeightMeters;  // none: the station's receiving height
    std::string notes;
    std::string source;  // where the file holds it: "line 12", "record 3", "waypoint 2"

    friend bool operator==(const SignalReport&, const SignalReport&) = default;
};

}  // namespace kestrova
