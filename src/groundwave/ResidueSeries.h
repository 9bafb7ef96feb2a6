#pragma once

#include "groundwave/PathConstants.h"

// The ground wave from the crossover distance on: the residue series of the
// smooth spherical earth, each term a root's distance factor times the two
// antennas' Airy-function height gains (Hufford, NTIA Report 87-219;
// DeMinco, NTIA Report 99-368, Eqs. 22 and 26). Pure: safe from any thread.
namespace kestrova::groundwave::ResidueSeries {

// Plain value: safe to copy and to share between threads.
struct Field {
    double ratio = 0.0;  // |W|, as FlatEarth::fieldRatio gives it
    int terms = 0;       // roots summed
    bool converged = false;  // the series settled within its terms, every root found
};

// At most this many terms; the series stops earlier once a term changes the
// sum by less than 5e-4 of it (in the sum of the absolute real and
// imaginary parts).
constexpr int maximumTerms = 200;

Field fieldRatio(const PathConstants& constants, double distanceKm);

}  // namespace kestrova::groundwave::ResidueSeries
