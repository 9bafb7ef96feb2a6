// How long the map takes from a published result to holding all its wedges.
// Needs an X server with OpenGL: run under xvfb-run (see bench/README.md).
#include "ui/CBParametersPanel.h"
#include "ui/ContentView.h"
#include "ui/FileChooser.h"
#include "ui/UiResources.h"
#include "ui/UrlOpener.h"
#include "ui/map/CoverageMapView.h"

#include "cb/CBBands.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "session/qt/SignalReportsViewModel.h"
#include "session/qt/QtLocationSource.h"
#include "common/Workers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace kestrova {
namespace {

// A full CB result: every band met on all 72 bearings, so 216 wedges.
CoverageResult fullResult() {
    CoverageResult result;
    result.siteParameters.location = GeoCoordinate{36.578581, -118.291995};
    result.siteParameters.maxAnalysisRangeKm = 16.09344;
    const auto& bands = CBBands::all();
    result.bands.assign(bands.begin(), bands.end());
    for (int i = 0; i < 72; ++i) {
        const double wobble = 1.0 + 0.1 * ((i * 7) % 5);
        result.bearingSamples.push_back(BearingSample{
            i * 5.0, {{"cb.strong", 3000.0 * wobble}, {"cb.good", 7000.0 * wobble}, {"cb.marginal", 12000.0 * wobble}}});
    }
    return result;
}

qsizetype mapItemCount(const CoverageMapView& view) {
    return view.mapItem()->property("mapItems").value<QList<QObject*>>().size();
}

// From setCoverageResult to the map holding 216 wedges and the marker (the time
// reported), then on to the first frame drawn with them (the counter "drawn_ms").
void BM_PublishedResultToWedgesOnTheMap(benchmark::State& state) {
    CoverageMapView view(MapPluginSettings::offline(), std::nullopt, GeoCoordinate{36.578581, -118.291995},
                         QStringLiteral("CB station"));
    view.resize(900, 700);
    view.show();
    const CoverageResult result = fullResult();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    // The marker, the relief and heat map layers, the contact path and its target.
    const qsizetype fixedItems = mapItemCount(view);

    double drawnMs = 0.0;
    for (auto _ : state) {
        view.setCoverageResult(std::nullopt);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        bool drawn = false;
        const auto connection = QObject::connect(view.quickWidget()->quickWindow(), &QQuickWindow::afterRendering,
                                                 [&drawn] { drawn = true; });
        QElapsedTimer timer;
        timer.start();
        view.setCoverageResult(result);
        while (mapItemCount(view) < fixedItems + 216) QApplication::processEvents();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        drawn = false;
        view.quickWidget()->update();
        while (!drawn) QApplication::processEvents(QEventLoop::AllEvents, 5);
        drawnMs += timer.nsecsElapsed() / 1e6;
        QObject::disconnect(connection);
    }
    state.counters["drawn_ms"] = drawnMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PublishedResultToWedgesOnTheMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Terrain that answers like a warm tile cache under load: a little slow, so that a
// run lasts long enough (about a second) to watch the interface thread during it.
class SlowTerrain final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate&) override {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return 0.0;
    }
};

// The longest single pass of the interface thread's event loop (the time
// reported) while a run reports its 72 progress steps, until the run ends; the
// pass that applies the finished result is not counted. Argument 0 shows the
// form alone, 1 the whole window content (form and map): the map redraws once
// the old result is cleared at the start of a run.
void BM_LongestInterfaceStallDuringARun(benchmark::State& state) {
    BackgroundJobs runs{bench::workerCount()};
    CBViewModel session(std::make_shared<SlowTerrain>(), runs, std::make_unique<QtLocationSource>());
    DesktopUrlOpener urlOpener;
    DialogFileChooser fileChooser;
    ContactCheckViewModel contactCheck(session, runs);
    SignalReportsViewModel reports(session, runs);
    std::unique_ptr<QWidget> view;
    if (state.range(0) == 0) {
        view = std::make_unique<CBParametersPanel>(session, contactCheck, reports, [] {}, urlOpener, fileChooser);
    } else {
        view = std::make_unique<ContentView>(session, contactCheck, reports, [] {}, MapPluginSettings::offline(),
                                             urlOpener, fileChooser);
    }
    view->resize(state.range(0) == 0 ? 380 : 1200, 780);
    view->show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();

    for (auto _ : state) {
        session.runCoverageCalculation();
        std::int64_t longestNs = 0;
        QElapsedTimer pass;
        while (session.isCalculating()) {
            pass.start();
            QApplication::processEvents();
            longestNs = std::max(longestNs, static_cast<std::int64_t>(pass.nsecsElapsed()));
        }
        state.SetIterationTime(static_cast<double>(longestNs) / 1e9);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
    }
    runs.stopAll(std::chrono::seconds(30));
}
BENCHMARK(BM_LongestInterfaceStallDuringARun)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kestrova

int main(int argc, char* argv[]) {
    QTemporaryDir runtimeDir;
    if (runtimeDir.isValid()) setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    kestrova::registerUiResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
