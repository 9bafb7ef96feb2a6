#pragma once

#include "cb/CBPredictionModel.h"
#include "reports/ScoredReport.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace kestrova {

// How well one model's predictions match the reports that enter the figures.
// Errors are observed - predicted, in dB, over the reports with an observed
// level and a predicted one (NaN when there are none). Bands compare the
// strongest CB band each level meets, below marginal for a model without a
// level, over the reports with an observed level. Hits, misses and false alarms
// count the heard / not-heard reports against a prediction of at least
// marginal. Plain value.
struct ModelScore {
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();

    CBPredictionModel model = CBPredictionModel::cbLineOfSight;
    std::size_t levelCount = 0;  // reports whose error is known
    double biasDb = none;        // mean error
    double rmsDb = none;
    double medianAbsoluteDb = none;
    std::size_t bandCount = 0;
    std::size_t bandAgreements = 0;
    std::size_t hits = 0;         // heard, predicted at least marginal
    std::size_t misses = 0;       // heard, predicted below marginal
    std::size_t falseAlarms = 0;  // not heard, predicted at least marginal
    double calibrationDb = none;  // the median error: the offset that centres the errors
    double rmsAfterCalibrationDb = none;
};

// The score of `model` over `reports` (those whose used() is false are left out).
// Pure: thread-safe.
ModelScore scoreModel(std::span<const ScoredReport> reports, CBPredictionModel model);

// Every model's score, in the order of allCases<CBPredictionModel>().
std::vector<ModelScore> scoreModels(std::span<const ScoredReport> reports);

// The model whose levels fit best: the most band agreements (every model is
// judged on the same reports there, a blocked path as below marginal), ties to
// the least RMS error; none when no model has an error to compare.
std::optional<CBPredictionModel> bestFittingModel(std::span<const ModelScore> scores);

}  // namespace kestrova
