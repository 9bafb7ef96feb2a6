#include "heatmap/HeatMapInputs.h"

#include "cb/CBGroundWaveModel.h"
#include "cb/CBLongleyRiceModel.h"

namespace kestrova {

HeatMapInputs heatMapInputs(const CBSetup& setup, const SiteParameters& site, double postSpacingArcSeconds) {
    HeatMapInputs inputs;
    inputs.postSpacingArcSeconds = postSpacingArcSeconds;
    if (setup.prediction.model == CBPredictionModel::longleyRice) {
        inputs.model = HeatMapModel::itm;
        inputs.itm = CBLongleyRiceModel(setup.antenna.polarization, setup.prediction).itmParameters(site);
    } else if (setup.prediction.model == CBPredictionModel::groundWave) {
        inputs.model = HeatMapModel::groundWave;
        inputs.groundWave = CBGroundWaveModel(setup.antenna.polarization, setup.prediction).pathInputs(site);
    }
    return inputs;
}

}  // namespace kestrova
