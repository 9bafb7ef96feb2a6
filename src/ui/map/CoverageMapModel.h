#pragma once

#include "engine/CoverageResult.h"
#include "geodesy/GeoCoordinate.h"
#include "ui/map/CoverageSectorListModel.h"
#include "ui/map/MapCameraReactions.h"
#include "ui/map/MapPluginSettings.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>

#include <optional>

namespace kestrova {

// Everything the map's QML shows, computed here: the wedges, the marker, a
// beam's heading line and the camera region. The QML binds to these properties and moves its camera to
// `cameraRegion` whenever cameraMoveRequested() is emitted (and once at start).
// Threads: an object of the interface thread.
class CoverageMapModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* sectors READ sectorsObject CONSTANT)
    Q_PROPERTY(bool markerVisible READ markerVisible NOTIFY markerChanged)
    Q_PROPERTY(QGeoCoordinate markerCoordinate READ markerCoordinate NOTIFY markerChanged)
    Q_PROPERTY(QString markerTitle READ markerTitle NOTIFY markerChanged)
    Q_PROPERTY(QPointF markerAnchor READ markerAnchor CONSTANT)
    // A directional antenna's heading: a line along the great circle from the
    // station out to the analysis radius, labelled at its end.
    Q_PROPERTY(bool headingVisible READ headingVisible NOTIFY headingChanged)
    Q_PROPERTY(QVariantList headingLine READ headingLine NOTIFY headingChanged)
    Q_PROPERTY(QGeoCoordinate headingEnd READ headingEnd NOTIFY headingChanged)
    Q_PROPERTY(QString headingTitle READ headingTitle NOTIFY headingChanged)
    Q_PROPERTY(QPointF headingTitleAnchor READ headingTitleAnchor CONSTANT)
    Q_PROPERTY(QColor headingColor READ headingColor CONSTANT)
    Q_PROPERTY(QColor headingCasingColor READ headingCasingColor CONSTANT)
    Q_PROPERTY(int headingWidth READ headingWidth CONSTANT)
    Q_PROPERTY(int headingCasingWidth READ headingCasingWidth CONSTANT)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY hasResultChanged)
    Q_PROPERTY(bool wedgesShown READ wedgesShown NOTIFY wedgesShownChanged)
    Q_PROPERTY(QGeoRectangle cameraRegion READ cameraRegion NOTIFY cameraMoveRequested)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(QString pluginName READ pluginName CONSTANT)
    Q_PROPERTY(QString customTileUrl READ customTileUrl CONSTANT)
    Q_PROPERTY(QString userAgent READ userAgent CONSTANT)
    Q_PROPERTY(QString tileCacheDirectory READ tileCacheDirectory CONSTANT)
    Q_PROPERTY(QString attribution READ attribution CONSTANT)

public:
    // The first inputs set the starting view (the map fits its content: the result,
    // else the marker, else the world) and never count as changes.
    CoverageMapModel(MapPluginSettings plugin, std::optional<CoverageResult> result,
                     std::optional<GeoCoordinate> site, QString siteLabel, QObject* parent = nullptr);

    void setCoverageResult(std::optional<CoverageResult> result);
    void setSiteLocation(std::optional<GeoCoordinate> site);
    void setSiteLabel(const QString& label);
    // The heading of the station's beam and how far its line reaches; no heading
    // (an antenna without a pattern) draws none.
    void setBeamHeading(std::optional<double> headingDegrees, double lengthKm);
    // Whether the wedges are drawn (the layer switch); they are kept either way.
    void setWedgesShown(bool shown);
    // Filled, or outlined over the heat map.
    void setWedgesOutlined(bool outlined) { sectors_.setOutlined(outlined); }

    const std::optional<CoverageResult>& coverageResult() const { return result_; }
    CoverageSectorListModel* sectors() { return &sectors_; }
    QObject* sectorsObject() { return &sectors_; }
    bool markerVisible() const { return site_.has_value(); }
    QGeoCoordinate markerCoordinate() const;
    QString markerTitle() const { return siteLabel_; }
    QPointF markerAnchor() const;
    bool headingVisible() const { return site_ && heading_ && headingLengthKm_ > 0.0; }
    QVariantList headingLine() const;
    QGeoCoordinate headingEnd() const;
    QString headingTitle() const;
    // The title starts just past the line's end, centred on it.
    QPointF headingTitleAnchor() const { return QPointF(-6.0, 8.0); }
    QColor headingColor() const { return QColor(0x4c, 0x1d, 0x95); }
    QColor headingCasingColor() const { return QColor(Qt::white); }
    int headingWidth() const { return 3; }
    int headingCasingWidth() const { return 7; }
    bool hasResult() const { return result_.has_value(); }
    bool wedgesShown() const { return wedgesShown_; }
    QGeoRectangle cameraRegion() const { return cameraRegion_; }
    QColor backgroundColor() const;
    QString pluginName() const { return plugin_.pluginName; }
    QString customTileUrl() const { return plugin_.customTileUrl; }
    QString userAgent() const { return plugin_.userAgent; }
    QString tileCacheDirectory() const { return plugin_.tileCacheDirectory; }
    QString attribution() const { return plugin_.attribution; }

signals:
    void markerChanged();
    void headingChanged();
    void hasResultChanged();
    void wedgesShownChanged();
    void cameraMoveRequested();

private:
    void moveCamera(const MapRegion& region);

    MapPluginSettings plugin_;
    std::optional<CoverageResult> result_;
    std::optional<GeoCoordinate> site_;
    QString siteLabel_;
    std::optional<double> heading_;
    double headingLengthKm_ = 0.0;
    bool wedgesShown_ = true;
    MapCameraReactions camera_;
    QGeoRectangle cameraRegion_;
    CoverageSectorListModel sectors_;
};

}  // namespace kestrova
