#include "ui/MainWindow.h"

#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "session/qt/RelaySearchViewModel.h"
#include "session/qt/NetworkViewModel.h"
#include "session/qt/SignalReportsViewModel.h"
#include "ui/ContentView.h"
#include "ui/HeatMapExportDialog.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/NetworkLayerModel.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

namespace kestrova {

MainWindow::MainWindow(std::shared_ptr<ElevationProviding> elevation, BackgroundJobs& jobs,
                       std::unique_ptr<LocationSource> locationSource, const MapPluginSettings& mapPlugin,
                       std::function<void()> openNewWindow, QWidget* parent)
    : QMainWindow(parent),
      jobs_(jobs),
      session_(std::make_unique<CBViewModel>(std::move(elevation), jobs, std::move(locationSource))),
      contactCheck_(std::make_unique<ContactCheckViewModel>(*session_, jobs)),
      signalReports_(std::make_unique<SignalReportsViewModel>(*session_, jobs)),
      relaySearch_(std::make_unique<RelaySearchViewModel>(*session_, *contactCheck_, jobs)),
      network_(std::make_unique<NetworkViewModel>(session_->elevationProvider(), jobs)),
      content_(new ContentView(*session_, *contactCheck_, *signalReports_, [this] { importSignalReports(); },
                               mapPlugin, urlOpener_, fileChooser_)) {
    setWindowTitle(QStringLiteral("Kestrova"));
    setMinimumSize(minimumWidth, minimumHeight);
    setCentralWidget(content_);
    content_->map()->setHeatMapJobs(jobs);
    content_->linkRelaySearch(*relaySearch_);
    content_->map()->networkLayer()->show(*network_, jobs);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newWindow = file->addAction(QStringLiteral("New Window"));
    newWindow->setShortcut(QKeySequence::New);
    connect(newWindow, &QAction::triggered, this, [open = std::move(openNewWindow)] {
        if (open) open();
    });
    QAction* exportHeatMap = file->addAction(QStringLiteral("Export Heat Map\u2026"));
    exportHeatMap->setObjectName(QStringLiteral("exportHeatMap"));
    const auto followHeatMap = [this, exportHeatMap] { exportHeatMap->setEnabled(bool(session_->heatMap())); };
    followHeatMap();
    connect(session_.get(), &CBViewModel::heatMapChanged, exportHeatMap, followHeatMap);
    connect(exportHeatMap, &QAction::triggered, this,
            [this] { HeatMapExportDialog::present(*session_, fileChooser_, this); });
    QAction* importReports = file->addAction(QStringLiteral("Import Signal Reports\u2026"));
    importReports->setObjectName(QStringLiteral("importSignalReports"));
    connect(importReports, &QAction::triggered, this, &MainWindow::importSignalReports);
    file->addSeparator();
    QAction* showNetwork = file->addAction(QStringLiteral("Show Network\u2026"));
    showNetwork->setObjectName(QStringLiteral("showNetwork"));
    connect(showNetwork, &QAction::triggered, this, &MainWindow::showNetwork);
    openWindowsNetwork_ = file->addAction(QStringLiteral("Show Network of Open Windows"));
    openWindowsNetwork_->setObjectName(QStringLiteral("showOpenWindowsNetwork"));
    openWindowsNetwork_->setEnabled(false);
    connect(openWindowsNetwork_, &QAction::triggered, this, [this] {
        if (openWindowStations_) network_->showStations(openWindowStations_());
    });
    QAction* clearNetwork = file->addAction(QStringLiteral("Clear Network"));
    clearNetwork->setObjectName(QStringLiteral("clearNetwork"));
    const auto followNetwork = [this, clearNetwork] {
        clearNetwork->setEnabled(network_->hasNetwork() || network_->isCalculating());
    };
    followNetwork();
    connect(network_.get(), &NetworkViewModel::networkChanged, clearNetwork, followNetwork);
    connect(network_.get(), &NetworkViewModel::isCalculatingChanged, clearNetwork, followNetwork);
    connect(clearNetwork, &QAction::triggered, network_.get(), &NetworkViewModel::clear);
    file->addSeparator();
    preferences_ = file->addAction(QStringLiteral("Preferences…"));
    preferences_->setMenuRole(QAction::PreferencesRole);
    preferences_->setShortcut(QKeySequence::Preferences);
    preferences_->setEnabled(false);
    connect(preferences_, &QAction::triggered, this, [this] {
        if (showPreferences_) showPreferences_();
    });
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("Close Window"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    QAction* quit = file->addAction(QStringLiteral("Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);
}

void MainWindow::importSignalReports() {
    const auto path = fileChooser_.chooseOpenFile(
        this, {QStringLiteral("Import Signal Reports"), QString(),
               QStringLiteral("Signal reports (*.csv *.adi *.adif *.gpx);;CSV (*.csv);;ADIF (*.adi *.adif);;GPX (*.gpx)"),
               QStringLiteral("csv")});
    if (path) signalReports_->load(path->toStdString());
}

void MainWindow::showNetwork() {
    const auto path = fileChooser_.chooseOpenFile(
        this, {QStringLiteral("Show Network"), QString(), QStringLiteral("Stations (*.csv)"), QStringLiteral("csv")});
    if (path) network_->load(path->toStdString());
}

void MainWindow::offerOpenWindowStations(std::function<std::vector<NamedStation>()> stations) {
    openWindowStations_ = std::move(stations);
    openWindowsNetwork_->setEnabled(static_cast<bool>(openWindowStations_));
}

std::optional<NamedStation> MainWindow::namedStation(int number) const {
    const CBStation& station = session_->station();
    if (!station.siteLocation()) return std::nullopt;
    return NamedStation{station.callsign.empty() ? "Station " + std::to_string(number) : station.callsign, station};
}

void MainWindow::showReliefFrom(ReliefTerrainSource terrain) {
    content_->map()->setReliefTerrain(std::move(terrain), jobs_);
}

void MainWindow::readPostSpacingFrom(
    std::function<std::optional<TerrainPostSpacing>(const GeoCoordinate&, const std::stop_token&)> source) {
    network_->setPostSpacingSource(source);
    session_->setPostSpacingSource(std::move(source));
}

void MainWindow::offerPreferences(std::function<void()> show) {
    showPreferences_ = std::move(show);
    preferences_->setEnabled(static_cast<bool>(showPreferences_));
}

void MainWindow::useTerrain(std::shared_ptr<ElevationProviding> elevation, ReliefTerrainSource relief) {
    network_->setTerrain(elevation);
    session_->setElevationProvider(std::move(elevation));
    showReliefFrom(std::move(relief));
}

MainWindow::~MainWindow() {
    // The views go first: they hold references to the session.
    delete takeCentralWidget();
}

}  // namespace kestrova
