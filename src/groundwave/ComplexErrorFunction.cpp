#include "groundwave/ComplexErrorFunction.h"

#include <cerf.h>

namespace kestrova::groundwave {

std::complex<double> faddeeva(std::complex<double> z) {
    // libcerf speaks C99's complex type; __extension__ keeps -Wpedantic quiet about it.
    __extension__ double _Complex argument;
    __real__ argument = z.real();
    __imag__ argument = z.imag();
    __extension__ const double _Complex w = w_of_z(argument);
    return {__real__ w, __imag__ w};
}

}  // namespace kestrova::groundwave
