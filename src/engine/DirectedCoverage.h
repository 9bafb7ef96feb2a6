#pragma once

#include "engine/CoverageResult.h"
#include "engine/SignalDirection.h"

namespace kestrova {

// One calculation's coverage in each direction: the station heard, the other
// station heard at it, and both ways; the three share their site parameters,
// bands and bearings. Immutable value: safe to share between threads.
struct DirectedCoverage {
    CoverageResult heard;
    CoverageResult hears;
    CoverageResult twoWay;

    const CoverageResult& of(SignalDirection direction) const {
        switch (direction) {
        case SignalDirection::hears: return hears;
        case SignalDirection::twoWay: return twoWay;
        case SignalDirection::heard: break;
        }
        return heard;
    }

    friend bool operator==(const DirectedCoverage&, const DirectedCoverage&) = default;
};

}  // namespace kestrova
