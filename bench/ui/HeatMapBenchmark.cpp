// The heat map in the window: the picture a background job draws of it, and how
// long the interface thread stalls while the heat map is made and shown, while
// the layers are switched, and while the map pans over it. The window rows need
// an X server with OpenGL: run under xvfb-run (see bench/README.md).
#include "common/RollingHills.h"

#include "ui/ContentView.h"
#include "ui/FileChooser.h"
#include "ui/UrlOpener.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/HeatMapLayerModel.h"
#include "ui/map/HeatMapPicture.h"
#include "ui/map/MapPluginSettings.h"
#include "ui/map/ReliefProducer.h"

#include "cb/CBBands.h"
#include "engine/ElevationProviding.h"
#include "heatmap/HeatMapCalculator.h"
#include "heatmap/HeatMapInputs.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "session/qt/SignalReportsViewModel.h"
#include "session/qt/QtLocationSource.h"
#include "common/Workers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGeoCoordinate>
#include <QQuickItem>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace kestrova {
namespace {

using bench::RollingHills;

// The default station's CB heat map, 10 mi on one-arc-second posts (about 1.36
// million pixels), drawn into the map's picture as the layer's job draws it: the
// Web Mercator rows, the colours, and the image the scene takes.
void BM_HeatMapPicture10mi(benchmark::State& state) {
    const CBStation station;
    RollingHills hills;
    const SiteParameters site = *station.siteParameters();
    const HeatMapResult heatMap = HeatMapCalculator(bench::workerCount())
                                      .compute(station.setup(), site, heatMapInputs(station.setup(), site, 1.0), hills);
    const MapPicturePlacement placement = *HeatMapPicture::placement(heatMap.raster.grid);
    for (auto _ : state) {
        QImage picture = toQImage(HeatMapPicture::render(heatMap.raster, CBBands::all(), placement));
        benchmark::DoNotOptimize(picture);
    }
    state.counters["pixels"] = placement.widthPixels * placement.heightPixels;
}
BENCHMARK(BM_HeatMapPicture10mi)->Unit(benchmark::kMillisecond)->Iterations(10);

// The hills, answering like a warm tile cache under load: a little slow, so
// that a heat map takes a few seconds to read its posts.
class SlowHills final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate& at) override {
        std::this_thread::sleep_for(std::chrono::microseconds(10));
        return hills_.elevationMeters(at);
    }

private:
    RollingHills hills_;
};

// The whole window content with the heat map shown, and its jobs.
class HeatMapWindow {
public:
    explicit HeatMapWindow(std::shared_ptr<ElevationProviding> terrain)
        : session_(std::move(terrain), runs_, std::make_unique<QtLocationSource>()),
          check_(session_, runs_),
          reports_(session_, runs_),
          view_(session_, check_, reports_, [] {}, MapPluginSettings::offline(), urlOpener_, fileChooser_) {
        view_.map()->setHeatMapJobs(runs_);
        view_.resize(1200, 780);
        view_.show();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
    }
    ~HeatMapWindow() { runs_.stopAll(std::chrono::seconds(30)); }

    CBViewModel& session() { return session_; }
    CoverageMapView& map() { return *view_.map(); }
    bool pictureShown() { return map().heatMapLayer()->shown() && !map().heatMapLayer()->isDrawing(); }

    // A run with its heat map, until its picture shows.
    void runToThePicture() {
        session_.runCoverageCalculation();
        while (session_.isCalculating() || !pictureShown()) QApplication::processEvents();
    }

private:
    BackgroundJobs runs_{bench::workerCount()};
    CBViewModel session_;
    ContactCheckViewModel check_;
    SignalReportsViewModel reports_;
    DesktopUrlOpener urlOpener_;
    DialogFileChooser fileChooser_;
    ContentView view_;
};

// The longest single pass of the interface thread's event loop (the time
// reported) while a run's heat map is made (three-arc-second posts, 10 mi, over
// terrain that keeps it going for seconds) and its picture drawn, until five
// more passes have shown the picture. Not counted: the wedges' landing and the
// five passes after it, which draw them (BM_PublishedResultToWedgesOnTheMap).
void BM_LongestInterfaceStallWhileTheHeatMapIsMadeAndShown(benchmark::State& state) {
    HeatMapWindow window(std::make_shared<SlowHills>());
    window.map().layerButton(MapLayers::heatMap)->click();
    for (auto _ : state) {
        window.session().runCoverageCalculation();
        while (!window.session().coverageResult()) QApplication::processEvents();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        if (!window.session().isCalculating()) state.SkipWithError("the heat map ended with the wedges");
        std::int64_t longestNs = 0;
        QElapsedTimer pass;
        const auto onePass = [&] {
            pass.start();
            QApplication::processEvents();
            longestNs = std::max(longestNs, static_cast<std::int64_t>(pass.nsecsElapsed()));
        };
        while (window.session().isCalculating() || !window.pictureShown()) onePass();
        for (int i = 0; i < 5; ++i) onePass();
        state.SetIterationTime(static_cast<double>(longestNs) / 1e9);
    }
}
BENCHMARK(BM_LongestInterfaceStallWhileTheHeatMapIsMadeAndShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The longest pass from a change of the map's view to five passes later, with a
// result and its heat map shown. Argument 0: a click on the next layer of the
// switch (wedges, heat map, both, in turn); 1: the map panned a little.
void BM_LongestInterfaceStallOverTheHeatMap(benchmark::State& state) {
    HeatMapWindow window(std::make_shared<RollingHills>());
    window.map().layerButton(MapLayers::both)->click();
    window.runToThePicture();
    const MapLayers order[] = {MapLayers::wedges, MapLayers::heatMap, MapLayers::both};
    QQuickItem* map = window.map().mapItem();
    const auto center = map->property("center").value<QGeoCoordinate>();
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer pass;
        pass.start();
        if (state.range(0) == 0) {
            window.map().layerButton(order[step % 3])->click();
        } else {
            const double east = 0.002 * (step % 10);
            map->setProperty("center", QVariant::fromValue(QGeoCoordinate(center.latitude(), center.longitude() + east)));
        }
        ++step;
        QApplication::processEvents();
        std::int64_t longestNs = pass.nsecsElapsed();
        for (int i = 0; i < 5; ++i) {
            pass.start();
            QApplication::processEvents();
            longestNs = std::max(longestNs, static_cast<std::int64_t>(pass.nsecsElapsed()));
        }
        state.SetIterationTime(static_cast<double>(longestNs) / 1e9);
        // The heat map is held: a switch never makes it again.
        if (window.session().isCalculating()) state.SkipWithError("the switch started a run");
    }
}
BENCHMARK(BM_LongestInterfaceStallOverTheHeatMap)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

}  // namespace
}  // namespace kestrova
