#include "groundwave/AiryFunctions.h"
#include "groundwave/AiryZeros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace kestrova::groundwave::Airy {
namespace {

double relativeError(Complex got, Complex want) { return std::abs(got - want) / std::abs(want); }

// Ai, Ai', Bi and Bi' computed independently with mpmath 1.3 at 30 digits,
// rounded to 17: the origin, both real half-axes, around the Stokes lines and
// beyond them, small and large |z|.
struct ReferenceValues {
    Complex z, ai, aiSlope, bi, biSlope;
};
const std::vector<ReferenceValues> references{
    {{0, 0}, {0.35502805388781724, 0.0}, {-0.2588194037928068, 0.0}, {0.61492662744600074, 0.0}, {0.44828835735382636, 0.0}},
    {{1, 0}, {0.13529241631288142, 0.0}, {-0.15914744129679321, 0.0}, {1.2074235949528713, 0.0}, {0.93243593339277563, 0.0}},
    {{-5, 0}, {0.35076100902411432, 0.0}, {0.32719281855444314, 0.0}, {-0.13836913490160058, 0.0}, {0.77841177300189925, 0.0}},
    {{5.5, 0}, {3.3685311908599814e-5, 0.0}, {-8.0463391305565143e-5, 0.0}, {2016.5800386595314, 0.0}, {4632.5537331390424, 0.0}},
    {{6, 0}, {9.9476943602528896e-6, 0.0}, {-2.4765200397034955e-5, 0.0}, {6536.4461048098635, 0.0}, {15725.602621930477, 0.0}},
    {{-20, 0}, {-0.17640612707798469, 0.0}, {0.89286285673647124, 0.0}, {-0.20013930932265135, 0.0}, {-0.79142903383953648, 0.0}},
    {{2, 3}, {0.008104457809530535, 0.13117838260456603}, {0.096658179033112905, -0.23198718538548632}, {-0.39636825504039209, -0.56973091295594972}, {0.34945767192946648, -1.1053285889338564}},
    {{-3, -4}, {207.73471516078312, -204.60563002439688}, {199.60160992676465, 604.67847624526487}, {-204.60570565760742, -207.73448275759998}, {604.67887218034142, -199.60121680604465}},
    {{0.5, -6.5}, {-163.4291615918513, 61.543146123869359}, {202.49640648361855, -392.70626481300413}, {61.542986346474815, 163.42884246193075}, {-392.70712941114828, -202.49672058307989}},
    {{8, 8}, {6.5769328964432705e-7, 9.3123313751516688e-6}, {9.7901640405945965e-6, -2.9921703835359183e-5}, {-1605.1543462420041, -4807.1999936663349}, {1301.2329975064757, -16955.983283239637}},
    {{1, -2}, {-0.21938625498142756, 0.17538591140810942}, {0.17044497817891482, -0.38762243941329509}, {0.0488220324530612, -0.13327405799174844}, {-0.85723925860536178, -0.49550633630956738}},
    {{-10, 0.5}, {0.10853837451755026, 0.73189561508389919}, {2.5133094143322512, -0.35514718378428709}, {-0.79629125631891452, 0.098184985482664222}, {0.38122577809008452, 2.3084219870252057}},
    {{15, -9}, {-2.1029754386064443e-16, -2.7908104831373673e-16}, {1.1597711730041946e-15, 8.9503840280683017e-16}, {-86373052091684.178, 66317388940763.742}, {-272547224028966.27, 363565670909379.94}},
    {{-40, 1}, {-14.851347835850883, -60.822861247046113}, {-383.62027214853034, 98.360949764155615}, {60.823250419050607, -14.851247641300848}, {-98.361550322073785, -383.61780200346999}},
    {{-60, -35}, {1.9634809902384514e+118, -4.7947472015563547e+117}, {-4.0790277145678883e+117, 1.6835172937867637e+119}, {-4.7947472015563547e+117, -1.9634809902384514e+118}, {1.6835172937867637e+119, 4.0790277145678883e+117}},
    {{3, 6}, {0.35982070142920286, 0.34162208364929516}, {-0.3452002498587189, -1.2369382662212746}, {-0.31005576606882964, 0.24012619351157549}, {1.4730166839928149, -0.56302155022170902}},
};

// The scale of a value for relative comparisons: sums whose parts cancel
// are judged against the parts.
double largerOf(Complex a, Complex b) { return std::max(std::abs(a), std::abs(b)); }

TEST(AiryFunctions, MatchIndependentValues) {
    // 1e-10 covers the positive real axis near |z| = 6, where Ai is
    // exponentially small and both of its forms are weakest (2e-11 there);
    // elsewhere they agree to 1e-13.
    for (const auto& r : references) {
        SCOPED_TRACE(::testing::Message() << "z = " << r.z);
        const ValueAndSlope a = ai(r.z);
        const ValueAndSlope b = bi(r.z);
        EXPECT_LE(relativeError(a.value, r.ai), 1e-10);
        EXPECT_LE(relativeError(a.derivative, r.aiSlope), 1e-10);
        EXPECT_LE(relativeError(b.value, r.bi), 1e-10);
        EXPECT_LE(relativeError(b.derivative, r.biSlope), 1e-10);
    }
}

TEST(AiryFunctions, WaitsW1IsRootPiTimesBiMinusIAi) {
    const Complex i{0.0, 1.0};
    const double rootPi = std::sqrt(std::numbers::pi);
    for (const auto& r : references) {
        SCOPED_TRACE(::testing::Message() << "z = " << r.z);
        const ValueAndSlope w = waitW1(r.z);
        // Near the ray of its zeros w1 is the small difference of two large parts.
        EXPECT_LE(std::abs(w.value - rootPi * (r.bi - i * r.ai)) / (rootPi * largerOf(r.bi, r.ai)), 1e-12);
        EXPECT_LE(std::abs(w.derivative - rootPi * (r.biSlope - i * r.aiSlope)) /
                      (rootPi * largerOf(r.biSlope, r.aiSlope)),
                  1e-12);
    }
}

// Ai Bi' − Ai' Bi = 1/π (DLMF 9.2.7) ties Ai at z to Ai at z rotated by
// ±2π/3, so it checks each form against the others all round the plane.
TEST(AiryFunctions, KeepTheirWronskianAllRound) {
    for (double radius : {0.3, 1.0, 2.5, 4.0, 5.5, 5.8, 6.5, 7.0, 10.0, 20.0, 40.0, 60.0}) {  // beyond 65 the products overflow
        for (int k = 0; k < 48; ++k) {
            const Complex z = std::polar(radius, std::numbers::pi * ((k + 0.5) / 24.0 - 1.0));
            const ValueAndSlope a = ai(z);
            const ValueAndSlope b = bi(z);
            const Complex wronskian = a.value * b.derivative - a.derivative * b.value;
            // Judged against its two products, which cancel down to 1/π.
            const double scale = largerOf(a.value * b.derivative, a.derivative * b.value);
            EXPECT_LE(std::abs(wronskian - 1.0 / std::numbers::pi) / scale, 1e-10) << "z = " << z;
        }
    }
}

// Where the two forms meet, each is good to about 1e-9 at worst.
TEST(AiryFunctions, SeriesAndExpansionAgreeWhereTheyMeet) {
    for (int k = 0; k <= 32; ++k) {
        const Complex z = std::polar(6.5, 2.0 * std::numbers::pi / 3.0 * (k / 16.0 - 1.0));
        const ValueAndSlope series = aiMaclaurinSeries(z);
        const ValueAndSlope expansion = aiAsymptoticExpansion(z);
        EXPECT_LE(relativeError(series.value, expansion.value), 2e-9) << "z = " << z;
        EXPECT_LE(relativeError(series.derivative, expansion.derivative), 2e-9) << "z = " << z;
    }
}

TEST(AiryZeros, AreZerosOfAiAndItsSlope) {
    // The first ten come from a table, the rest from the expansion: both
    // sides of the seam and far out.
    for (int k : {1, 2, 3, 5, 9, 10, 11, 12, 50, 200}) {
        SCOPED_TRACE(::testing::Message() << "k = " << k);
        const double zero = AiryZeros::ofAi(k);
        const double slopeZero = AiryZeros::ofAiSlope(k);
        // The root's error implied by the function's value there.
        EXPECT_LE(std::abs(ai(zero).value / ai(zero).derivative), 1e-12 * std::abs(zero));
        EXPECT_LE(std::abs(ai(slopeZero).derivative / (slopeZero * ai(slopeZero).value)), 1e-12 * std::abs(slopeZero));
        EXPECT_GT(slopeZero, zero);  // interlaced: a'_k > a_k > a'_{k+1}
        EXPECT_GT(zero, AiryZeros::ofAiSlope(k + 1));
    }
}

}  // namespace
}  // namespace kestrova::groundwave::Airy
