#pragma once

#include "session/CoverageSector.h"

#include <QAbstractListModel>

#include <vector>

namespace kestrova {

// The map's wedges as a list model, one row per sector in drawing order, for a
// MapItemView. Roles: sectorId (text), fillColor (colour with the band's opacity),
// outlineColor, path (list of coordinates). Filled, a wedge is its polygon,
// station first, without an outline. Outlined (over the heat map, whose levels a
// fill would hide), it is only its outer edge, drawn in the band's colour: a
// wedge's edge meets its neighbour's, so each band shows as its reach line.
// Threads: an object of the interface thread.
class CoverageSectorListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { SectorIdRole = Qt::UserRole + 1, FillColorRole, PathRole, OutlineColorRole };

    explicit CoverageSectorListModel(QObject* parent = nullptr);

    // Replaces every row (a model reset).
    void setSectors(std::vector<CoverageSector> sectors);
    const std::vector<CoverageSector>& sectors() const { return sectors_; }
    void setOutlined(bool outlined);
    bool isOutlined() const { return outlined_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<CoverageSector> sectors_;
    bool outlined_ = false;
};

}  // namespace kestrova
