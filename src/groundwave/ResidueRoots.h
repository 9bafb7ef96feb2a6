#pragma once

#include <complex>

// The poles of the residue series: the roots t_s of w1'(t) − q w1(t) = 0,
// w1 being Wait's Airy function (Airy::waitW1) and q the ground's curvature
// parameter (Hufford, NTIA Report 87-219). Pure: safe from any thread.
namespace kestrova::groundwave {

// Plain value: safe to copy and to share between threads.
struct ResidueRoot {
    std::complex<double> t;
    std::complex<double> w1;  // w1(t), which the series needs too
    bool converged = false;   // Newton's iteration settled
};

// The s-th root (s ≥ 1). Newton's iteration starts from the root for q → 0,
// a'_s e^{2πi/3} (a zero of w1'), while |q|³ ≤ 4s − 1, else from the root for
// q → ∞, a_s e^{2πi/3} (a zero of w1), each moved by one first-order step.
ResidueRoot residueRoot(int s, std::complex<double> q);

}  // namespace kestrova::groundwave
