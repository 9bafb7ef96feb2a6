#include "engine/CoverageCalculator.h"
#include "engine/PropagationModelCatalog.h"
#include "engine/PropagationModelFactory.h"

namespace kestrova {

CoverageResult CoverageCalculator::computeCoverage(const SiteParameters& parameters, const Progress& progress,
                                                   std::stop_token stop) const {
    const std::unique_ptr<PropagationModel> model = PropagationModelFactory::make(parameters.propagationModel);
    return computeCoverage(parameters, *model, bands(parameters.propagationModel), {}, progress, std::move(stop));
}

}  // namespace kestrova
