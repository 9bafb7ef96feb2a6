#include "ui/map/RelayLayerModel.h"

namespace kestrova {

RelayLayerModel::RelayLayerModel(QObject* parent) : HeatMapLayerModel(imageProviderName, parent) {}

void RelayLayerModel::setRelayMap(HeatMapRasterPointer map, std::optional<GeoCoordinate> spot) {
    setHeatMap(std::move(map));
    if (spot == spot_) return;
    spot_ = spot;
    emit spotChanged();
}

}  // namespace kestrova
