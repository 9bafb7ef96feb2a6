#include "engine/BearingSample.h"
#include "engine/CoverageBand.h"
#include "engine/CoverageResult.h"
#include "engine/TerrainProfile.h"

#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const ColorRGBA& color) {
    return out << "rgba(" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ")";
}

std::ostream& operator<<(std::ostream& out, const CoverageBand& band) {
    return out << "CoverageBand{" << band.id << " \"" << band.label << "\" strength "
               << band.strength << " min " << band.minimumScore << " " << band.colorRGBA << "}";
}

std::ostream& operator<<(std::ostream& out, const TerrainProfilePoint& point) {
    return out << "(" << point.distanceMeters << " m, " << point.groundElevationMeters << " m ASL)";
}

std::ostream& operator<<(std::ostream& out, const TerrainProfile& profile) {
    out << "TerrainProfile{tx " << profile.transmitterAntennaHeightAGL << " m, rx " << profile.receiverAntennaHeightAGL
        << " m, " << profile.frequencyMHz << " MHz:";
    for (const auto& point : profile.points) out << " " << point;
    return out << "}";
}

std::ostream& operator<<(std::ostream& out, const CoverageResult& result) {
    out << "CoverageResult{" << result.siteParameters << ", bands:";
    for (const auto& band : result.bands) out << " " << band;
    out << ", samples:";
    for (const auto& sample : result.bearingSamples) out << " " << sample;
    return out << "}";
}

std::ostream& operator<<(std::ostream& out, const BearingSample& sample) {
    out << "BearingSample{" << sample.bearingDegrees << " deg:";
    for (const auto& [id, meters] : sample.bandBoundaries) out << " " << id << "=" << meters;
    return out << "}";
}

}  // namespace kestrova
