#pragma once

#include "groundwave/GroundWaveInputs.h"
#include "groundwave/GroundWaveResult.h"

// The ground wave of ITU-R P.368-10 over a smooth homogeneous earth, for
// antennas 0 to 50 m up, 10 kHz to 30 MHz: the flat earth with Wait's
// curvature correction inside the crossover distance, the residue series
// beyond.
//
// Both give W, the field relative to that of a short vertical monopole on a
// flat perfect conductor. The published tables' loss is the free-space loss
// less 20 log10 |W|, referred to that monopole (its 4.77 dBi over the plane
// counted as antenna gain). Between isotropic antennas, the ground's effects
// in the path as ITM counts them, an antenna on a perfect conductor has its
// field doubled by its image, so the same W means 2|W| times the free-space
// field and a loss 20 log10 2 = 6.02 dB lower (LossConventions.h). Pure
// functions: safe from any thread.
namespace kestrova::groundwave {

// The basic transmission loss between isotropic antennas (and the other
// conventions, see GroundWaveResult). Out-of-range inputs come back as an
// error in the result, never as exceptions.
GroundWaveResult basicTransmissionLoss(const GroundWaveInputs& inputs);

// d_test = 80 / f^{1/3} km (f in MHz): the flat-earth method holds nearer,
// the residue series from there on. 26.6 km at 27 MHz.
double crossoverDistanceKm(double frequencyMHz);

}  // namespace kestrova::groundwave
