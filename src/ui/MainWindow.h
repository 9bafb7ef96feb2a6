#pragma once

#include "elevation/PostSpacing.h"
#include "geodesy/GeoCoordinate.h"
#include "session/NetworkStations.h"
#include "ui/FileChooser.h"
#include "ui/UrlOpener.h"
#include "ui/map/MapPluginSettings.h"
#include "ui/map/ReliefProducer.h"

#include <QMainWindow>

class QAction;

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrova {

class CBViewModel;
class ContactCheckViewModel;
class RelaySearchViewModel;
class SignalReportsViewModel;
class NetworkViewModel;
class ContentView;
class ElevationProviding;
class LocationSource;

// One main window titled "Kestrova": its own session over its own elevation
// source, the content view, and a File menu whose New Window asks the
// application for another, independent window, whose Export Heat Map… (while
// there is a heat map) saves the heat map, whose Show Network… and Show Network
// of Open Windows map a network's best server beside the station (Clear Network
// forgets it), and whose Preferences… asks it for its Preferences dialog. Closing it drops its session, which stops its run.
// Threads: an object of the interface thread.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 980;
    static constexpr int minimumHeight = 640;

    // `jobs` must outlive the window.
    MainWindow(std::shared_ptr<ElevationProviding> elevation, BackgroundJobs& jobs,
               std::unique_ptr<LocationSource> locationSource, const MapPluginSettings& mapPlugin,
               std::function<void()> openNewWindow, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shades the map's relief from the terrain `terrain` makes, which must only
    // read heights already held (never download); without it the map shows no relief.
    void showReliefFrom(ReliefTerrainSource terrain);
    // Where heat maps learn the spacing of the terrain's posts (see CBViewModel).
    void readPostSpacingFrom(
        std::function<std::optional<TerrainPostSpacing>(const GeoCoordinate&, const std::stop_token&)> source);

    // What File › Preferences… does: `show` opens the application's Preferences
    // over this window. Without it the menu item is disabled.
    void offerPreferences(std::function<void()> show);

    // What File › Show Network of Open Windows maps: every open window's station,
    // named. Without it the menu item is disabled.
    void offerOpenWindowStations(std::function<std::vector<NamedStation>()> stations);
    // This window's station as a network names it: its callsign, or "Station N"
    // with `number`; none while it has no valid location.
    std::optional<NamedStation> namedStation(int number) const;

    // New terrain for the runs and contact checks started from now on (the ones
    // in hand keep theirs) and for the relief, which is drawn again.
    void useTerrain(std::shared_ptr<ElevationProviding> elevation, ReliefTerrainSource relief);

    CBViewModel& session() const { return *session_; }
    ContactCheckViewModel& contactCheck() const { return *contactCheck_; }
    SignalReportsViewModel& signalReports() const { return *signalReports_; }
    RelaySearchViewModel& relaySearch() const { return *relaySearch_; }
    // File › Import Signal Reports…: asks for a file, then reads and scores it.
    void importSignalReports();
    NetworkViewModel& network() const { return *network_; }
    // File › Show Network…: asks for a stations file, then maps it.
    void showNetwork();
    ContentView* content() const { return content_; }

private:
    BackgroundJobs& jobs_;
    DesktopUrlOpener urlOpener_;
    DialogFileChooser fileChooser_;
    std::unique_ptr<CBViewModel> session_;
    std::unique_ptr<ContactCheckViewModel> contactCheck_;  // after the session it reads
    std::unique_ptr<SignalReportsViewModel> signalReports_;  // after the session it reads
    std::unique_ptr<RelaySearchViewModel> relaySearch_;      // after the session and the check it reads
    std::unique_ptr<NetworkViewModel> network_;
    ContentView* content_;
    QAction* preferences_ = nullptr;
    QAction* openWindowsNetwork_ = nullptr;
    std::function<std::vector<NamedStation>()> openWindowStations_;
    std::function<void()> showPreferences_;
};

}  // namespace kestrova
