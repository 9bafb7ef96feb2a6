#include "session/qt/CBViewModel.h"

#include "cb/CBCoverageRun.h"
#include "engine/CoverageCalculator.h"
#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCancelled.h"
#include "session/StationMessages.h"
#include "session/qt/CoverageRuns.h"

#include <QPointer>

#include <exception>

namespace kestrova {

namespace {

// What a run works on: its own copies, and a share of the provider so that the
// provider outlives the run even when the session goes first.
struct RunInputs {
    std::shared_ptr<ElevationProviding> provider;
    SiteParameters parameters;
    CBSetup setup;
};

}  // namespace

void CBViewModel::runCoverageCalculation() {
    if (const auto refusal = station_.runRefusal()) {
        setErrorMessage(QString::fromStdString(*refusal));
        return;
    }
    const SiteParameters parameters = *station_.siteParameters();
    setErrorMessage({});
    setIsCalculating(true);
    setProgress(0.0);
    setCoverageResult(std::nullopt);
    setTerrainNotice({});
    startRun(parameters);
}

void CBViewModel::startRun(const SiteParameters& parameters) {
    const auto inputs = std::make_shared<const RunInputs>(RunInputs{elevationProvider_, parameters, station_.setup()});
    const std::uint64_t run = nextRun_++;
    // Reports hold the session weakly; they are read on this thread only.
    const QPointer<CBViewModel> session(this);
    CoverageRuns* const runs = &runs_;

    runStops_.emplace(run, runs_.start([inputs, session, runs, run](std::stop_token stop) {
        const auto progress = [session, runs](double fraction) {
            runs->post([session, fraction] {
                if (session) session->runProgressed(fraction);
            });
        };
        try {
            // This run's own account of the terrain, over the provider runs share.
            const auto terrain = std::make_shared<TerrainRecorder>(inputs->provider);
            const CoverageCalculator calculator(terrain);
            CoverageResult result = runCBCoverage(calculator, inputs->setup, inputs->parameters, progress, stop);
            runs->post([session, run, result = std::move(result),
                        notice = QString::fromStdString(kestrova::terrainNotice(terrain->account()))]() mutable {
                if (session) session->runSucceeded(run, std::move(result), notice);
            });
        } catch (const CoverageCancelled&) {
            runs->post([session, run] {
                if (session) session->runCancelled(run);
            });
        } catch (const std::exception& error) {
            runs->post([session, run, message = QString::fromStdString(StationMessages::coverageFailed(error.what()))] {
                if (session) session->runFailed(run, message);
            });
        } catch (...) {
            runs->post([session, run] {
                if (session) session->runFailed(run, QString::fromStdString(StationMessages::coverageFailed("unknown error")));
            });
        }
    }));
}

void CBViewModel::runProgressed(double fraction) { setProgress(fraction); }

void CBViewModel::runSucceeded(std::uint64_t run, CoverageResult result, const QString& terrainNotice) {
    runStops_.erase(run);
    setTerrainNotice(terrainNotice);
    setCoverageResult(std::move(result));
    setIsCalculating(false);
}

void CBViewModel::runFailed(std::uint64_t run, const QString& message) {
    runStops_.erase(run);
    setErrorMessage(message);
    setIsCalculating(false);
}

void CBViewModel::runCancelled(std::uint64_t run) {
    // Stopped by the application (quitting); the session stays as it was, idle.
    runStops_.erase(run);
    setIsCalculating(false);
}

}  // namespace kestrova
