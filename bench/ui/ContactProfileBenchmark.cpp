// How long the interface thread stalls while a contact check runs and its report
// is drawn: the path profile chart and the path on the map. Needs an X server with
// OpenGL: run under xvfb-run (see bench/README.md).
#include "common/RollingHills.h"

#include "ui/ContentView.h"
#include "ui/FileChooser.h"
#include "ui/UrlOpener.h"
#include "ui/map/MapPluginSettings.h"

#include "engine/ElevationProviding.h"
#include "geodesy/GeoMath.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "session/qt/SignalReportsViewModel.h"
#include "session/qt/QtLocationSource.h"
#include "common/Workers.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace kestrova {
namespace {

using bench::RollingHills;

// The longest single pass of the interface thread's event loop (the time
// reported) from picking a target until the check has ended and five more passes
// have drawn its report, with the whole window content shown and the check open.
// The argument is the path length in km: 30 km gives a 1001-sample profile,
// 120 km the 4000-sample cap.
void BM_LongestInterfaceStallDuringAContactCheck(benchmark::State& state) {
    BackgroundJobs runs{bench::workerCount()};
    CBViewModel session(std::make_shared<RollingHills>(), runs, std::make_unique<QtLocationSource>());
    ContactCheckViewModel check(session, runs);
    DesktopUrlOpener urlOpener;
    DialogFileChooser fileChooser;
    SignalReportsViewModel reports(session, runs);
    ContentView view(session, check, reports, [] {}, MapPluginSettings::offline(), urlOpener, fileChooser);
    view.resize(1200, 780);
    view.show();
    check.setIsActive(true);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();

    const GeoCoordinate site = *session.siteLocation();
    int picks = 0;
    for (auto _ : state) {
        // A different target each time, so that every pick checks anew.
        check.pickTarget(GeoMath::destination(site, 30.0 + (picks++ % 2), state.range(0) * 1000.0));
        std::int64_t longestNs = 0;
        QElapsedTimer pass;
        const auto onePass = [&] {
            pass.start();
            QApplication::processEvents();
            longestNs = std::max(longestNs, static_cast<std::int64_t>(pass.nsecsElapsed()));
        };
        while (check.isChecking()) onePass();
        for (int i = 0; i < 5; ++i) onePass();
        state.SetIterationTime(static_cast<double>(longestNs) / 1e9);
        if (!check.report()) state.SkipWithError("the check gave no report");
    }
    runs.stopAll(std::chrono::seconds(30));
}
BENCHMARK(BM_LongestInterfaceStallDuringAContactCheck)->Arg(30)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace kestrova
