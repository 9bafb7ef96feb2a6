#include "session/qt/CBViewModel.h"

#include "cb/CBCoverageRun.h"
#include "elevation/TerrainAccount.h"
#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCalculator.h"
#include "engine/CoverageCancelled.h"
#include "heatmap/HeatMapInputs.h"
#include "heatmap/HeatMapPostSpacing.h"
#include "session/StationMessages.h"

#include <exception>

namespace kestrova {

namespace {

// The coverage's share of the progress bar when a heat map follows it: the CB
// heat map takes about as long as a run over held tiles, Longley–Rice's and the
// ground wave's a hundred times as long.
double coverageShare(const CBSetup& setup) {
    return setup.prediction.model == CBPredictionModel::cbLineOfSight ? 0.5 : 0.1;
}

// Hands progress on in steps of at least half a percent: a heat map counts its
// rows and rays, a thousand and more, which the form need not redraw for each.
class ProgressSteps {
public:
    explicit ProgressSteps(std::function<void(double)> show) : show_(std::move(show)) {}
    void operator()(double fraction) {
        if (fraction < 1.0 && fraction - shown_ < 0.005) return;
        shown_ = fraction;
        show_(fraction);
    }

private:
    std::function<void(double)> show_;
    double shown_ = 0.0;
};

}  // namespace

void CBViewModel::runCoverageCalculation() {
    if (const auto refusal = station_.runRefusal()) {
        setErrorMessage(QString::fromStdString(*refusal));
        return;
    }
    RunInputs inputs{station_.setup(), *station_.siteParameters()};
    setErrorMessage({});
    if (!startRun(inputs, heatMapWanted_ ? RunParts::coverageAndHeatMap : RunParts::coverage)) return;
    resultInputs_.reset();
    setCoverageResult(std::nullopt);
    setHeatMap(nullptr);
    setTerrainNotice({});
}

bool CBViewModel::startRun(const RunInputs& inputs, RunParts parts) {
    try {
        queueRun(inputs, parts);
    } catch (const std::exception& error) {
        setErrorMessage(QString::fromStdString(parts == RunParts::heatMap ? StationMessages::heatMapFailed(error.what())
                                                                          : StationMessages::coverageFailed(error.what())));
        return false;
    }
    runInHand_ = RunInHand{inputs, parts};
    // Only now that the run has really started.
    setIsCalculating(true);
    setProgress(0.0);
    return true;
}

void CBViewModel::queueRun(const RunInputs& inputs, RunParts parts) {
    // The run works on its own copies, and on a share of the provider so that the
    // provider outlives the run even when the session goes first.
    run_.start(
        [this, provider = elevationProvider_, heatMaps = heatMapCalculator_, postSpacing = postSpacing_, inputs,
         parts](std::stop_token stop, const JobSlot<RunOutcome>::Report& report) {
            // This run's own account of the terrain, over the provider runs share.
            const auto terrain = std::make_shared<TerrainRecorder>(provider);
            // Reports reach the session only while this run is its current one.
            const auto show = [this, &report](double fraction) { report([this, fraction] { setProgress(fraction); }); };
            RunOutcome outcome;
            double share = 0.0;
            if (parts != RunParts::heatMap) {
                share = parts == RunParts::coverage ? 1.0 : coverageShare(inputs.setup);
                const CoverageCalculator calculator(terrain, heatMaps.workerCount, heatMaps.helpers());
                CoverageResult result = runCBCoverage(
                    calculator, inputs.setup, inputs.parameters, [&](double fraction) { show(share * fraction); }, stop);
                if (parts == RunParts::coverage) return RunOutcome{std::move(result), kestrova::terrainNotice(terrain->account()), nullptr};
                // The wedges show while the heat map is being made.
                report([this, result = std::move(result)]() mutable { coverageLanded(std::move(result)); });
            }
            const HeatMapPostSpacing spacing =
                heatMapPostSpacing(postSpacing ? postSpacing(inputs.parameters.location, stop) : std::nullopt);
            ProgressSteps steps([&](double fraction) { show(share + (1.0 - share) * fraction); });
            outcome.heatMap = std::make_shared<const HeatMapResult>(
                heatMaps.compute(inputs.setup, inputs.parameters,
                                 heatMapInputs(inputs.setup, inputs.parameters, spacing.arcSeconds), *terrain,
                                 std::ref(steps), stop));
            outcome.terrainNotice = kestrova::terrainNotice(terrain->account());
            if (!spacing.notice.empty()) {
                outcome.terrainNotice += (outcome.terrainNotice.empty() ? "" : "\n") + spacing.notice;
            }
            return outcome;
        },
        [this](RunOutcome outcome) { runSucceeded(std::move(outcome)); },
        [this](std::exception_ptr error) { runFailed(error); });
}

void CBViewModel::coverageLanded(CoverageResult result) {
    runInHand_->coverageShown = true;
    resultInputs_ = runInHand_->inputs;
    setCoverageResult(std::move(result));
}

void CBViewModel::runSucceeded(RunOutcome outcome) {
    if (outcome.result && runInHand_) resultInputs_ = runInHand_->inputs;
    runInHand_.reset();
    setTerrainNotice(QString::fromStdString(outcome.terrainNotice));
    if (outcome.result) setCoverageResult(std::move(outcome.result));
    if (outcome.heatMap) {
        setHeatMap(HeatMapRasterPointer(outcome.heatMap, &outcome.heatMap->raster),
                   QString::fromStdString(outcome.heatMap->gridNotice));
    }
    setIsCalculating(false);
    // Wanted while the run made only its coverage.
    makeMissingHeatMap();
}

void CBViewModel::runFailed(std::exception_ptr error) {
    const bool inHeatMap = runInHand_ && (runInHand_->parts == RunParts::heatMap || runInHand_->coverageShown);
    runInHand_.reset();
    const auto failed = [inHeatMap](const std::string& description) {
        return QString::fromStdString(inHeatMap ? StationMessages::heatMapFailed(description)
                                                : StationMessages::coverageFailed(description));
    };
    try {
        std::rethrow_exception(error);
    } catch (const CoverageCancelled&) {
        // Stopped by the application (quitting): the session stays as it was, idle.
    } catch (const std::exception& failure) {
        setErrorMessage(failed(failure.what()));
    } catch (...) {
        setErrorMessage(failed("unknown error"));
    }
    setIsCalculating(false);
}

void CBViewModel::makeMissingHeatMap() {
    if (!heatMapWanted_ || heatMap_ || !resultInputs_ || !coverageResult_ || isCalculating_) return;
    startRun(*resultInputs_, RunParts::heatMap);
}

bool CBViewModel::stationMatches(const RunInputs& inputs) const {
    const auto parameters = station_.siteParameters();
    return parameters && *parameters == inputs.parameters && station_.setup() == inputs.setup;
}

void CBViewModel::dropRunIfStale() {
    if (!runInHand_ || stationMatches(runInHand_->inputs)) return;
    // The station the run was started for is gone: its result would describe
    // another station, so the run stops and nothing more of it is shown.
    run_.stop();
    runInHand_.reset();
    setProgress(0.0);
    setIsCalculating(false);
}

void CBViewModel::dropHeatMapIfStale() {
    if (!resultInputs_ || stationMatches(*resultInputs_)) return;
    // The wedges stay, as they always have; the heat map, which answers for
    // every point under the cursor, goes with the station it was made for.
    resultInputs_.reset();
    setHeatMap(nullptr);
}

void CBViewModel::setHeatMapWanted(bool wanted) {
    if (heatMapWanted_ == wanted) return;
    heatMapWanted_ = wanted;
    emit heatMapWantedChanged();
    makeMissingHeatMap();
}

void CBViewModel::setPostSpacingSource(PostSpacingSource source) { postSpacing_ = std::move(source); }

void CBViewModel::setHeatMap(HeatMapRasterPointer heatMap, const QString& notice) {
    const QString shownNotice = heatMap ? notice : QString();
    if (heatMap_ != heatMap) {
        heatMap_ = std::move(heatMap);
        emit heatMapChanged();
    }
    if (heatMapNotice_ != shownNotice) {
        heatMapNotice_ = shownNotice;
        emit heatMapNoticeChanged();
    }
}

}  // namespace kestrova
