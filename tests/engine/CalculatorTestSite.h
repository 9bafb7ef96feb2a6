#pragma once

#include "engine/CoverageBand.h"
#include "engine/SiteParameters.h"

#include <vector>

// The site and bands the calculator's concurrency and stop tests run with.
namespace kestrova::testing {

inline const GeoCoordinate calculatorTestSite{47.0, 8.0};

inline SiteParameters calculatorTestStation() {
    return SiteParameters{calculatorTestSite, 10.0, 0.0, 4.0, 27.185, 12.0, PropagationModelType::simpleLineOfSight,
                          2.0, 0.0};
}

inline const std::vector<CoverageBand> calculatorTestBands{{"los.marginal", "Partial", 0, 0.0, {1, 1, 0, 0.5}},
                                                           {"los.clear", "Full", 1, 60.0, {0, 1, 0, 0.5}}};

}  // namespace kestrova::testing
