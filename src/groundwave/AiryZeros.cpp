#include "groundwave/AiryZeros.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kestrova::groundwave::AiryZeros {

namespace {

// The first ten of each, as DLMF Table 9.9.1 gives them.
constexpr std::array<double, 10> aiZeros{
    -2.33810741045976704, -4.08794944413097062, -5.52055982809555106, -6.78670809007175900,
    -7.94413358712085312, -9.02265085334098038, -10.0401743415580859, -11.0085243037332629,
    -11.9360155632362625, -12.8287767528657572};
constexpr std::array<double, 10> aiSlopeZeros{
    -1.01879297164747109, -3.24819758217983654, -4.82009921117873564, -6.16330735563948655,
    -7.37217725504777018, -8.48848673401972213, -9.53544905243354747, -10.5276603969574073,
    -11.4750566334802453, -12.3847883718457473};

// Beyond them the expansions a_k = −T(3π/8 (4k − 1)) and a'_k = −U(3π/8 (4k − 3))
// (DLMF 9.9.6, 9.9.7, 9.9.18, 9.9.19), within 1e-13 from k = 11 on.
double expansionT(double t) {
    const double s = 1.0 / (t * t);
    return std::cbrt(t * t) *
           (1.0 + s * (5.0 / 48.0 + s * (-5.0 / 36.0 + s * (77125.0 / 82944.0 + s * (-108056875.0 / 6967296.0)))));
}

double expansionU(double t) {
    const double s = 1.0 / (t * t);
    return std::cbrt(t * t) *
           (1.0 + s * (-7.0 / 48.0 + s * (35.0 / 288.0 + s * (-181223.0 / 207360.0 + s * (18683371.0 / 1244160.0)))));
}

}  // namespace

double ofAi(int k) {
    if (k >= 1 && k <= static_cast<int>(aiZeros.size())) return aiZeros[static_cast<std::size_t>(k - 1)];
    return -expansionT(3.0 * std::numbers::pi / 8.0 * (4.0 * k - 1.0));
}

double ofAiSlope(int k) {
    if (k >= 1 && k <= static_cast<int>(aiSlopeZeros.size())) return aiSlopeZeros[static_cast<std::size_t>(k - 1)];
    return -expansionU(3.0 * std::numbers::pi / 8.0 * (4.0 * k - 3.0));
}

}  // namespace kestrova::groundwave::AiryZeros
