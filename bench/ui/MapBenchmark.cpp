// How long the map takes from a published result to holding all its wedges.
// Needs an X server with OpenGL: run under xvfb-run (see bench/README.md).
#include "ui/CoverageMapView.h"
#include "ui/UiResources.h"

#include "cb/CBBands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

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
        while (mapItemCount(view) < 217) QApplication::processEvents();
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
