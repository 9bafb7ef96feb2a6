#include "groundwave/ResidueRoots.h"

#include "groundwave/AiryFunctions.h"
#include "groundwave/AiryZeros.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

namespace kestrova::groundwave {
namespace {

using Complex = std::complex<double>;

const Complex rotateThird{-0.5, 0.86602540378443864676};  // e^{2πi/3}

// The ground's q for the grounds of the published tables: near 0 (sea water,
// vertical, low frequencies) to about 1e4 (horizontal), and across the
// |q|³ = 4s − 1 boundary where the starting point changes.
const std::vector<Complex> groundParameters{
    {1e-3, -1e-3}, {0.05, 0.2}, {0.6, -0.6}, {1.2, -0.4}, {2.0, -1.5}, {3.5, -3.5}, {10.0, -25.0}, {300.0, -2000.0},
};

TEST(ResidueRoots, SolveTheRootEquationOncePerIndex) {
    for (const Complex q : groundParameters) {
        SCOPED_TRACE(::testing::Message() << "q = " << q);
        std::vector<Complex> roots;
        for (int s = 1; s <= 60; ++s) {
            const ResidueRoot root = residueRoot(s, q);
            ASSERT_TRUE(root.converged) << "s = " << s;
            const Airy::ValueAndSlope w = Airy::waitW1(root.t);
            EXPECT_EQ(root.w1, w.value) << "s = " << s;
            // The root's error implied by the equation's residual there, f/f'
            // with f = w1' − q w1 and f' = t w1 − q w1'.
            const Complex residualStep = (w.derivative - q * w.value) / (root.t * w.value - q * w.derivative);
            EXPECT_LE(std::abs(residualStep), 1e-10 * std::abs(root.t)) << "s = " << s;
            // Each index its own root, farther out than the last (the zeros of
            // Ai are 0.4 apart at the 60th): a root found twice would count
            // its term twice in the series.
            if (!roots.empty()) {
                EXPECT_GT(std::abs(root.t), std::abs(roots.back()) + 0.3) << "s = " << s;
            }
            roots.push_back(root.t);
        }
    }
}

TEST(ResidueRoots, TendToTheAiryZerosAtBothEndsOfTheGround) {
    // q → 0 (a perfect conductor): w1'(t) = 0, t = a'_s e^{2πi/3};
    // q → ∞: w1(t) = 0, t = a_s e^{2πi/3}.
    for (int s : {1, 2, 7, 30}) {
        SCOPED_TRACE(::testing::Message() << "s = " << s);
        const Complex nearConductor = residueRoot(s, {1e-9, -1e-9}).t;
        EXPECT_LE(std::abs(nearConductor - AiryZeros::ofAiSlope(s) * rotateThird), 1e-8);
        const Complex farFromIt = residueRoot(s, {1e7, -1e7}).t;
        EXPECT_LE(std::abs(farFromIt - AiryZeros::ofAi(s) * rotateThird), 1e-6);
    }
}

}  // namespace
}  // namespace kestrova::groundwave
