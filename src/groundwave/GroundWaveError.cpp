#include "groundwave/GroundWaveError.h"

#include <ostream>

namespace kestrova::groundwave {

std::string_view errorSentence(GroundWaveError error) {
    switch (error) {
    case GroundWaveError::none:
        return "";
    case GroundWaveError::transmitterHeightOutOfRange:
        return "Transmitter antenna height must be between 0 and 50 m.";
    case GroundWaveError::receiverHeightOutOfRange:
        return "Receiver antenna height must be between 0 and 50 m.";
    case GroundWaveError::frequencyOutOfRange:
        return "Frequency must be between 0.01 and 30 MHz.";
    case GroundWaveError::transmitterPowerOutOfRange:
        return "Transmitter power must be a finite number of watts above 0.";
    case GroundWaveError::surfaceRefractivityOutOfRange:
        return "Surface refractivity must be between 250 and 400 N-units.";
    case GroundWaveError::distanceOutOfRange:
        return "Path distance must be between 0.001 and 10000 km.";
    case GroundWaveError::permittivityOutOfRange:
        return "Ground relative permittivity must be a finite number of at least 1.";
    case GroundWaveError::conductivityOutOfRange:
        return "Ground conductivity must be a finite number of S/m above 0.";
    case GroundWaveError::unknownPolarization:
        return "Polarization must be horizontal or vertical.";
    case GroundWaveError::noFiniteField:
        return "The ground-wave method found no finite field for these ground constants.";
    case GroundWaveError::profileTooShort:
        return "The terrain profile needs at least two points a positive distance apart.";
    case GroundWaveError::antennaHeightNegative:
        return "Antenna heights must be finite and at least 0 m above the ground.";
    }
    return "Unknown error.";
}

std::ostream& operator<<(std::ostream& out, GroundWaveError error) {
    if (error == GroundWaveError::none) return out << "GroundWaveError{none}";
    return out << "GroundWaveError{\"" << errorSentence(error) << "\"}";
}

}  // namespace kestrova::groundwave
