#pragma once

#include "base/RawValue.h"

#include <array>
#include <cmath>
#include <string_view>

namespace kestrova {

// Which way a contact's level is predicted: the station heard by the other
// station (the coverage of old), the other station heard at the station, or the
// weaker of the two (a contact both ways). Raw values are the command's and the
// files' words. Constant data and pure functions: thread-safe.
enum class SignalDirection { heard, hears, twoWay };

template <>
struct RawValueCases<SignalDirection> {
    static constexpr std::array cases{SignalDirection::heard, SignalDirection::hears, SignalDirection::twoWay};
};

constexpr std::string_view rawValue(SignalDirection direction) {
    switch (direction) {
    case SignalDirection::heard: return "heard";
    case SignalDirection::hears: return "hears";
    case SignalDirection::twoWay: return "two-way";
    }
    return {};
}

// What a picker, a legend and a summary call the direction.
constexpr std::string_view displayName(SignalDirection direction) {
    switch (direction) {
    case SignalDirection::heard: return "Heard (my station at theirs)";
    case SignalDirection::hears: return "Hears (theirs at my station)";
    case SignalDirection::twoWay: return "Two-way (the weaker)";
    }
    return {};
}

// The weaker of the two levels; NaN (no signal) when either is.
inline double twoWayLevel(double heard, double hears) {
    if (std::isnan(heard) || std::isnan(hears)) return heard + hears;
    return hears < heard ? hears : heard;
}

}  // namespace kestrova
