#pragma once

#include "engine/CoverageResult.h"
#include "geodesy/GeoCoordinate.h"
#include "ui/MapPluginSettings.h"

#include <QString>
#include <QWidget>

#include <optional>

class QQuickItem;
class QQuickWidget;

namespace kestrova {

class ColorLegendView;
class ContactPathMapModel;
class CoverageMapModel;

// The coverage map: a QtLocation map in a QQuickWidget showing the red station
// marker and the wedges of the result, with the legend over its bottom-left corner
// while a result is shown. The camera frames each new result and follows site
// changes while no result is shown; the first inputs move nothing.
// Threads: an object of the interface thread.
class CoverageMapView : public QWidget {
    Q_OBJECT

public:
    CoverageMapView(const MapPluginSettings& plugin, std::optional<CoverageResult> result,
                    std::optional<GeoCoordinate> site, const QString& siteLabel, QWidget* parent = nullptr);
    ~CoverageMapView() override;

    void setCoverageResult(std::optional<CoverageResult> result);
    void setSiteLocation(std::optional<GeoCoordinate> site);
    void setSiteLabel(const QString& label);

    CoverageMapModel* mapModel() const { return model_; }
    // The contact check's path and target on this map.
    ContactPathMapModel* contactPath() const { return contactPath_; }
    ColorLegendView* legend() const { return legend_; }
    QQuickWidget* quickWidget() const { return quick_; }
    // The QML Map item, or null when the map failed to load.
    QQuickItem* mapItem() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void chooseLastMapType();

private:
    void placeLegend();
    void moveItemsAfterResize();
    void showLegendFor(const std::optional<CoverageResult>& result);

    CoverageMapModel* model_;
    ContactPathMapModel* contactPath_;
    QQuickWidget* quick_;
    ColorLegendView* legend_;
};

}  // namespace kestrova
