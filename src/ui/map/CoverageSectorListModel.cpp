#include "ui/map/CoverageSectorListModel.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QVariantList>

namespace kestrova {

CoverageSectorListModel::CoverageSectorListModel(QObject* parent) : QAbstractListModel(parent) {}

void CoverageSectorListModel::setSectors(std::vector<CoverageSector> sectors) {
    const bool countChanges = sectors.size() != sectors_.size();
    beginResetModel();
    sectors_ = std::move(sectors);
    endResetModel();
    if (countChanges) emit countChanged();
}

void CoverageSectorListModel::setOutlined(bool outlined) {
    if (outlined == outlined_) return;
    outlined_ = outlined;
    if (!sectors_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {FillColorRole, OutlineColorRole, PathRole});
    }
}

int CoverageSectorListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sectors_.size());
}

QVariant CoverageSectorListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const CoverageSector& sector = sectors_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case SectorIdRole:
        return QString::fromStdString(sector.id);
    case FillColorRole: {
        const ColorRGBA& c = sector.colorRGBA;
        return outlined_ ? QColor(Qt::transparent) : QColor::fromRgbF(c.r, c.g, c.b, c.a);
    }
    case OutlineColorRole: {
        // The band's colour, darkened to stand out on the heat map's own.
        const ColorRGBA& c = sector.colorRGBA;
        return outlined_ ? QColor::fromRgbF(c.r, c.g, c.b).darker(150) : QColor(Qt::transparent);
    }
    case PathRole: {
        QVariantList path;
        path.reserve(static_cast<int>(sector.coordinates.size()));
        // Outlined, without the station: the polygon folds onto its outer edge.
        for (std::size_t i = outlined_ ? 1 : 0; i < sector.coordinates.size(); ++i) {
            const GeoCoordinate& vertex = sector.coordinates[i];
            path.append(QVariant::fromValue(QGeoCoordinate(vertex.latitude, vertex.longitude)));
        }
        return path;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> CoverageSectorListModel::roleNames() const {
    return {{SectorIdRole, "sectorId"}, {FillColorRole, "fillColor"}, {OutlineColorRole, "outlineColor"},
            {PathRole, "path"}};
}

}  // namespace kestrova
