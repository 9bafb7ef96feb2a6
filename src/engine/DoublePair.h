#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrova {

// Two doubles computed side by side: each operation is the IEEE operation on
// each of the two alone, so every result is bit-identical to the scalar one, but
// it is issued as one packed instruction, and a division or a square root of two
// points costs about what one does. The formulas that take it are templates
// written once for `double` and for this. Plain value.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

inline double squareRoot(double x) { return std::sqrt(x); }

inline DoublePair squareRoot(DoublePair x) {
#if defined(__SSE2__)
    return reinterpret_cast<DoublePair>(_mm_sqrt_pd(reinterpret_cast<__m128d>(x)));
#else
    return DoublePair{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}

}  // namespace kestrova
