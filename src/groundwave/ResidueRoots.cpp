#include "groundwave/ResidueRoots.h"

#include "groundwave/AiryFunctions.h"
#include "groundwave/AiryZeros.h"

#include <cmath>

namespace kestrova::groundwave {

namespace {

using Complex = std::complex<double>;

const Complex rotateThird{-0.5, 0.86602540378443864676};  // e^{2πi/3}

double normOne(Complex z) { return std::abs(z.real()) + std::abs(z.imag()); }

Complex startingPoint(int s, Complex q) {
    const double qSize = std::abs(q);
    if (qSize * qSize * qSize <= 4.0 * s - 1.0) {
        const Complex t = AiryZeros::ofAiSlope(s) * rotateThird;
        return t + q / t;
    }
    return AiryZeros::ofAi(s) * rotateThird + 1.0 / q;
}

}  // namespace

ResidueRoot residueRoot(int s, Complex q) {
    // Newton's iteration on f(t) = w1'(t) − q w1(t), whose derivative is
    // t w1(t) − q w1'(t) since w1'' = t w1. Once a step is below `settled` the
    // point it started from is as good as the Airy functions allow: that
    // point is the root, with the w1 already computed there.
    constexpr int maximumSteps = 30;
    constexpr double settled = 1e-11;
    constexpr double acceptable = 5e-7;
    ResidueRoot root{startingPoint(s, q), {}, false};
    double lastStep = 1.0;
    for (int step = 0; step < maximumSteps; ++step) {
        const Airy::ValueAndSlope w = Airy::waitW1(root.t);
        root.w1 = w.value;
        const Complex correction = (w.derivative - q * w.value) / (root.t * w.value - q * w.derivative);
        if (!std::isfinite(correction.real()) || !std::isfinite(correction.imag())) break;
        lastStep = normOne(correction / root.t);
        if (lastStep <= settled) break;
        root.t -= correction;
    }
    root.converged = lastStep <= acceptable;
    if (!root.converged) root.w1 = Airy::waitW1(root.t).value;
    return root;
}

}  // namespace kestrova::groundwave
