#pragma once

#include "ui/map/HeatMapLayerModel.h"

#include <QGeoCoordinate>

#include <optional>

namespace kestrova {

// The relay layer of the coverage map: where a relay would join the station
// with the contact check's other station, coloured by the weakest of its four
// directions as the heat map is coloured, and the best spot's mark.
// Threads: an object of the interface thread, drawing as HeatMapLayerModel does.
class RelayLayerModel : public HeatMapLayerModel {
    Q_OBJECT
    Q_PROPERTY(bool hasSpot READ hasSpot NOTIFY spotChanged)
    Q_PROPERTY(QGeoCoordinate spot READ spot NOTIFY spotChanged)

public:
    static constexpr const char* imageProviderName = "kestrovaRelay";

    explicit RelayLayerModel(QObject* parent = nullptr);

    // A new relay map (or none) and its best spot (none when no spot joins the two).
    void setRelayMap(HeatMapRasterPointer map, std::optional<GeoCoordinate> spot);

    bool hasSpot() const { return spot_.has_value(); }
    QGeoCoordinate spot() const { return spot_ ? QGeoCoordinate(spot_->latitude, spot_->longitude) : QGeoCoordinate(); }

signals:
    void spotChanged();

private:
    std::optional<GeoCoordinate> spot_;
};

}  // namespace kestrova
