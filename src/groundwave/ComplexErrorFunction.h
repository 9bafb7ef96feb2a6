#pragma once

#include <complex>

// Faddeeva's scaled complex error function, from libcerf. Pure: safe from any thread.
namespace kestrova::groundwave {

// w(z) = e^{−z²} erfc(−iz).
std::complex<double> faddeeva(std::complex<double> z);

}  // namespace kestrova::groundwave
