#pragma once

namespace kestrova::groundwave {

// The field's polarisation, numbered as the published tables number it.
enum class Polarization { horizontal = 0, vertical = 1 };

// One smooth-earth ground-wave path. Plain value: safe to copy and to share
// between threads.
struct GroundWaveInputs {
    double transmitterHeightMeters = 0.0;  // antenna above the ground, 0 to 50 m
    double receiverHeightMeters = 0.0;
    double frequencyMHz = 27.185;  // 0.01 to 30 MHz
    double groundRelativePermittivity = 15.0;  // at least 1
    double groundConductivitySiemensPerMeter = 0.005;  // above 0
    double surfaceRefractivityNUnits = 315.0;  // N_s, 250 to 400
    Polarization polarization = Polarization::vertical;
    double distanceKm = 10.0;  // along the ground, 0.001 to 10,000 km
    // Only the field strength depends on it: the power fed to a short
    // vertical monopole at the transmitter (above 0 W).
    double transmitterPowerWatts = 1000.0;

    friend bool operator==(const GroundWaveInputs&, const GroundWaveInputs&) = default;
};

}  // namespace kestrova::groundwave
