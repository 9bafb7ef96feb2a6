#pragma once

// How the ground wave's field turns into losses and field strengths.
//
// The method gives W, the field relative to that of a short vertical monopole
// on a flat perfect conductor. The published tables' loss is the free-space
// loss plus −20 log10 |W|: referred to that monopole (4.77 dBi) over its
// perfect ground, whose gain it treats as the antenna's. Between isotropic
// antennas with the ground in the path, as ITM counts it, an antenna on a
// perfect conductor sees its field doubled by its image: the same |W| is 2|W|
// times the free-space field, so the isotropic loss is 20 log10 2 = 6.02 dB
// lower. Pure functions: safe from any thread.
namespace kestrova::groundwave {

// 20 log10 2: the ground image of the reference monopole.
constexpr double groundImageDb = 6.0205999132796239;

// 20 log10 (4π d / λ), dB.
double freeSpaceLossDb(double distanceKm, double frequencyMHz);

double isotropicLossDb(double referencedToMonopoleLossDb);
double referencedToMonopoleLossDb(double isotropicLossDb);

// 60 + 20 log10 (|W| E_0) dB(µV/m), E_0 = √(η_0 P G / 4π) / d mV/m (d in km)
// the field of `powerWatts` fed to the short monopole (G = 10^0.477) in free
// space, `attenuationDb` = −20 log10 |W|.
double fieldStrengthDbMicrovoltsPerMeter(double attenuationDb, double distanceKm, double powerWatts);

}  // namespace kestrova::groundwave
