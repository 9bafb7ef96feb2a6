#include "groundwave/GroundWaveResult.h"

#include <ostream>

namespace kestrova::groundwave {

std::ostream& operator<<(std::ostream& out, GroundWaveMethod method) {
    switch (method) {
    case GroundWaveMethod::flatEarthWithCurvatureCorrection:
        return out << "flat earth with curvature correction";
    case GroundWaveMethod::residueSeries:
        return out << "residue series";
    }
    return out << "unknown method";
}

std::ostream& operator<<(std::ostream& out, const GroundWaveResult& result) {
    if (!result.ok()) return out << "GroundWaveResult{" << result.error << "}";
    return out << "GroundWaveResult{loss " << result.lossDb << " dB isotropic, " << result.referencedToMonopoleLossDb
               << " dB referred to monopoles, " << result.method << "}";
}

}  // namespace kestrova::groundwave
