#pragma once

#include "elevation/PostSpacing.h"
#include "engine/ElevationProviding.h"
#include "heatmap/BestServer.h"
#include "heatmap/HeatMapCalculator.h"
#include "session/NetworkStations.h"
#include "session/qt/JobSlot.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The network's best-server map of one window: the stations of a stations file
// (read as the batch reads it) or of the open windows, every station's heat map
// heard on one lattice (computeNetwork) off the interface thread through `jobs`
// on their shared bounded pool, with one progress. A station that fails is
// named in failureLine and the rest are mapped; a file that can't be used, or a
// network of which nothing could be mapped, says why and leaves the map in hand.
// Starting another network stops the one in hand; clear() forgets the map.
//
// Threads: an object of the interface thread; every read, write and operation
// happens there. A job works on its own copies; destroying the object stops it.
class NetworkViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasNetwork READ hasNetwork NOTIFY networkChanged)
    Q_PROPERTY(bool isCalculating READ isCalculating NOTIFY isCalculatingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY networkChanged)
    // A row per mapped station: {"name": QString, "color": "#rrggbb"}, in the map's colours.
    Q_PROPERTY(QVariantList legend READ legend NOTIFY networkChanged)

public:
    // As CBViewModel's: the spacing of the terrain posts around a point, off the interface thread.
    using PostSpacingSource =
        std::function<std::optional<TerrainPostSpacing>(const GeoCoordinate&, const std::stop_token&)>;

    // `jobs` must outlive this object; `terrain` is shared with the runs.
    NetworkViewModel(std::shared_ptr<ElevationProviding> terrain, BackgroundJobs& jobs, QObject* parent = nullptr);
    ~NetworkViewModel() override;

    void setPostSpacingSource(PostSpacingSource source) { postSpacing_ = std::move(source); }
    // The terrain of the networks started from now on (the one in hand keeps its own).
    void setTerrain(std::shared_ptr<ElevationProviding> terrain) { terrain_ = std::move(terrain); }

    bool hasNetwork() const { return map_ != nullptr; }
    bool isCalculating() const { return isCalculating_; }
    double progress() const { return progress_; }
    QString errorMessage() const { return errorMessage_; }
    QString failureLine() const { return failureLine_; }
    QVariantList legend() const;
    const std::shared_ptr<const BestServerMap>& map() const { return map_; }
    // The mapped stations, by number.
    const std::vector<NetworkMapStation>& stations() const { return stations_; }
    // What the map says at `at` ("Hilltop · S6 · -88.3 dBm"); empty off the map.
    QString reading(const GeoCoordinate& at) const;

    // Reads the stations file and maps its stations.
    void load(const std::filesystem::path& file);
    // Maps these stations, numbered in their order.
    void showStations(std::vector<NamedStation> stations);
    // Stops the network in hand and forgets the map.
    Q_INVOKABLE void clear();

signals:
    void networkChanged();
    void isCalculatingChanged();
    void progressChanged();
    void errorMessageChanged();

private:
    struct Outcome {
        std::shared_ptr<const BestServerMap> map;
        std::vector<NetworkMapStation> stations;
        std::vector<std::string> failures;  // "NAME": reason, in the stations' order
    };
    // Where the stations come from: a file read on the job, or the stations given.
    struct Request {
        std::optional<std::filesystem::path> file;
        std::vector<NamedStation> stations;
    };

    void start(Request request);
    void succeeded(Outcome outcome);
    void failed(std::exception_ptr error);
    void setIsCalculating(bool calculating);
    void setProgress(double progress);
    void setErrorMessage(const QString& message);

    std::shared_ptr<ElevationProviding> terrain_;
    HeatMapCalculator calculator_;
    PostSpacingSource postSpacing_;
    std::shared_ptr<const BestServerMap> map_;
    std::vector<NetworkMapStation> stations_;
    QString failureLine_;
    bool isCalculating_ = false;
    double progress_ = 0.0;
    QString errorMessage_;
    JobSlot<Outcome> job_;  // last: stopped first, while the fields above still exist
};

}  // namespace kestrova
