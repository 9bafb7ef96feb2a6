#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <vector>

namespace kestrova {

// One profile sample: distance from the transmitter and ground height. Plain value.
struct TerrainProfilePoint {
    double distanceMeters = 0.0;
    double groundElevationMeters = 0.0;

    friend bool operator==(const TerrainProfilePoint&, const TerrainProfilePoint&) = default;
};

// A non-owning look at a terrain profile (or a prefix of one): what the
// propagation models read. Cheap to copy; valid while the points it sees live;
// read-only, so safe to share between threads.
struct TerrainProfileView {
    std::span<const TerrainProfilePoint> points;
    double transmitterAntennaHeightAGL = 0.0;
    double receiverAntennaHeightAGL = 0.0;
    double frequencyMHz = 0.0;

    double totalDistanceMeters() const { return points.empty() ? 0.0 : points.back().distanceMeters; }
    double transmitterHeightASL() const {
        return (points.empty() ? 0.0 : points.front().groundElevationMeters) + transmitterAntennaHeightAGL;
    }
    double receiverHeightASL() const {
        return (points.empty() ? 0.0 : points.back().groundElevationMeters) + receiverAntennaHeightAGL;
    }
};

// The ground seen along one path leaving the transmitter, with both antenna
// heights and the frequency. Immutable value: safe to share between threads.
struct TerrainProfile {
    std::vector<TerrainProfilePoint> points;
    double transmitterAntennaHeightAGL = 0.0;
    double receiverAntennaHeightAGL = 0.0;
    double frequencyMHz = 0.0;

    TerrainProfileView view() const {
        return {points, transmitterAntennaHeightAGL, receiverAntennaHeightAGL, frequencyMHz};
    }
    operator TerrainProfileView() const { return view(); }

    double totalDistanceMeters() const { return view().totalDistanceMeters(); }
    double transmitterHeightASL() const { return view().transmitterHeightASL(); }
    double receiverHeightASL() const { return view().receiverHeightASL(); }

    // The first index + 1 points, receiver moved to point `index`, without copying.
    TerrainProfileView prefix(std::size_t index) const;
    // The same as an owned profile.
    TerrainProfile truncated(std::size_t toIndex) const;

    friend bool operator==(const TerrainProfile&, const TerrainProfile&) = default;
};

std::ostream& operator<<(std::ostream& out, const TerrainProfilePoint& point);
std::ostream& operator<<(std::ostream& out, const TerrainProfile& profile);

}  // namespace kestrova
