#include "reports/ModelLevels.h"

#include "cb/CBLineOfSightModel.h"

#include <algorithm>

namespace kestrova {

std::size_t modelIndex(CBPredictionModel model) {
    const auto& cases = RawValueCases<CBPredictionModel>::cases;
    return static_cast<std::size_t>(std::find(cases.begin(), cases.end(), model) - cases.begin());
}

std::optional<double> modelLevelDbm(const ContactReport& report, CBPredictionModel model) {
    switch (model) {
    case CBPredictionModel::cbLineOfSight:
        if (report.lineOfSightBlocked) return std::nullopt;
        return report.levelDbm;
    case CBPredictionModel::longleyRice:
        if (!report.longleyRice.itm.ok()) return std::nullopt;
        return report.longleyRice.levelDbm;
    case CBPredictionModel::groundWave:
        if (!report.groundWave.path.ok()) return std::nullopt;
        return report.groundWave.levelDbm;
    }
    return std::nullopt;
}

ModelLevels modelLevels(const ContactReport& report) {
    ModelLevels levels;
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
        levels[modelIndex(model)] = modelLevelDbm(report, model);
    }
    return levels;
}

}  // namespace kestrova
