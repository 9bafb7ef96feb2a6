/*
 * Keeps the bands in one shared array, which the named accessors index by position, so its order
 * must not change alone.
 */
#include "cb/CBBands.h"

namespace kestrova::CBBands {

// With S9 at -73 dBm and 6 dB per S-unit, S6 is -73 - 18 = -91 and S3 is -73 - 36 = -109.
const std::array<CoverageBand, 3>& all() {
    static const std::array<CoverageBand, 3> bands{{
        {"cb.marginal", "Marginal (S3\u2013S6, -109 to -91 dBm)", 1, -109.0, {0.95, 0.55, 0.1, 0.35}},
        {"cb.good", "Good (S6\u2013S9, -91 to -73 dBm)", 2, -91.0, {0.95, 0.85, 0.1, 0.4}},
        {"cb.strong", "Strong (S9 or better, \u2265 -73 dBm)", 3, -73.0, {0.15, 0.75, 0.25, 0.45}},
    }};
    return bands;
}

const CoverageBand& marginal() { return all()[0]; }
const CoverageBand& good() { return all()[1]; }
const CoverageBand& strong() { return all()[2]; }

}  // namespace kestrova::CBBands
