#include "reports/ModelScore.h"

#include "cb/CBBands.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

std::optional<CoverageBand> bandOf(std::optional<double> levelDbm) {
    if (!levelDbm) return std::nullopt;
    return strongestBandMet(*levelDbm, CBBands::all());
}

double median(std::vector<double> values) {
    if (values.empty()) return ModelScore::none;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2.0;
}

double rootMeanSquare(const std::vector<double>& values, double offset) {
    if (values.empty()) return ModelScore::none;
    double sum = 0.0;
    for (const double value : values) sum += (value - offset) * (value - offset);
    return std::sqrt(sum / static_cast<double>(values.size()));
}

}  // namespace

ModelScore scoreModel(std::span<const ScoredReport> reports, CBPredictionModel model) {
    ModelScore score;
    score.model = model;
    std::vector<double> errors;
    for (const ScoredReport& scored : reports) {
        if (!scored.used()) continue;
        const std::optional<double> predicted = scored.predictedDbm[modelIndex(model)];
        const std::optional<double>& observed = scored.report.observedDbm;
        if (observed && predicted) errors.push_back(*observed - *predicted);
        if (observed) {
            ++score.bandCount;
            if (bandOf(observed) == bandOf(predicted)) ++score.bandAgreements;
        }
        if (scored.report.heard) {
            const bool predictedHeard = bandOf(predicted).has_value();
            if (*scored.report.heard) {
                ++(predictedHeard ? score.hits : score.misses);
            } else if (predictedHeard) {
                ++score.falseAlarms;
            }
        }
    }
    score.levelCount = errors.size();
    if (errors.empty()) return score;
    double sum = 0.0;
    for (const double error : errors) sum += error;
    score.biasDb = sum / static_cast<double>(errors.size());
    score.rmsDb = rootMeanSquare(errors, 0.0);
    std::vector<double> absolute(errors.size());
    std::transform(errors.begin(), errors.end(), absolute.begin(), [](double e) { return std::abs(e); });
    score.medianAbsoluteDb = median(std::move(absolute));
    score.calibrationDb = median(errors);
    score.rmsAfterCalibrationDb = rootMeanSquare(errors, score.calibrationDb);
    return score;
}

std::vector<ModelScore> scoreModels(std::span<const ScoredReport> reports) {
    std::vector<ModelScore> scores;
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) scores.push_back(scoreModel(reports, model));
    return scores;
}

std::optional<CBPredictionModel> bestFittingModel(std::span<const ModelScore> scores) {
    const ModelScore* best = nullptr;
    for (const ModelScore& score : scores) {
        if (score.levelCount == 0) continue;
        if (!best || score.bandAgreements > best->bandAgreements
            || (score.bandAgreements == best->bandAgreements && score.rmsDb < best->rmsDb)) {
            best = &score;
        }
    }
    if (!best) return std::nullopt;
    return best->model;
}

}  // namespace kestrova
