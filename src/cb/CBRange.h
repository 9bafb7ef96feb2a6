#pragma once

// Flat-ground radio arithmetic for CB stations. Pure functions: thread-safe,
// never fail. Heights are above local ground, in metres.
namespace kestrova::CBRange {

// Path loss over flat ground at `distanceMeters`: the larger of the free-space
// loss (distance floored at 1 m) and the plane-earth two-ray loss (heights
// floored at 0.5 m, distance not floored).
double flatGroundLossDb(double distanceMeters, double frequencyMHz, double transmitterHeightMeters,
                        double receiverHeightMeters);

// Sum of both antennas' distances to the (k = 4/3) radio horizon, km; negative
// heights count as 0.
double radioHorizonKm(double transmitterHeightMeters, double receiverHeightMeters);

// The distance in km at which the flat-ground received power falls to
// `thresholdDbm`, found by 60 rounds of bisection between 1 m and 2000 km and
// capped at the radio horizon; 0 when even 1 m falls short.
double flatGroundRangeKm(double eirpDbm, double receiverGainDbi, double frequencyMHz,
                         double transmitterHeightMeters, double receiverHeightMeters, double thresholdDbm);

}  // namespace kestrova::CBRange
