#pragma once

#include "engine/CoverageResult.h"
#include "engine/SignalDirection.h"
#include "geodesy/GeoCoordinate.h"
#include "session/qt/SessionMetaTypes.h"
#include "ui/map/MapPluginSettings.h"
#include "ui/map/ReliefProducer.h"

#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QQuickItem;
class QQuickWidget;

namespace kestrova {

class ColorLegendView;
class ContactPathMapModel;
class CoverageMapModel;
class SignalReportsMapModel;
class HeatMapLayerModel;
class RelayLayerModel;
class NetworkLayerModel;
class ReliefLayerModel;

// What the map draws of a result: the wedges, the heat map, or both.
enum class MapLayers { wedges, heatMap, both };

// The coverage map: a QtLocation map in a QQuickWidget showing the red station
// marker and the wedges of the result, with the legend over its bottom-left corner
// while a result is shown. The camera frames each new result and follows site
// changes while no result is shown; the first inputs move nothing. Under the
// wedges lies the shaded relief of the terrain already held, switched by the
// "Relief" box beside the legend (shown once the map has a relief source). Over
// the relief lies the heat map, when there is one and the switch beside the box
// (shown with a result) shows it: wedges, heat map, or both, the wedges then
// outlined; the cursor over it reads the level in a small label beside it.
// Beside the switch a picker chooses the direction the result is given in
// (heard, hears, two-way); the legend's second line names it. The terrain
// notice and, while the heat map shows, its grid notice show under the legend.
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
    // A beam's heading line from the station (none: no line).
    void setBeamHeading(std::optional<double> headingDegrees, double lengthKm);
    // Where the terrain the relief shades comes from (heights already held), and
    // the jobs that render it, which must outlive the view.
    void setReliefTerrain(ReliefTerrainSource terrain, BackgroundJobs& jobs);
    // One line under the legend; empty hides it.
    void setTerrainNotice(const QString& notice);
    // The heat map (or none), the jobs that draw it (which must outlive the
    // view; until they are set it is not drawn), and its grid's notice.
    void setHeatMap(HeatMapRasterPointer heatMap);
    void setHeatMapJobs(BackgroundJobs& jobs);
    void setHeatMapNotice(const QString& notice);
    // The switch's choice; a click on the switch changes it and emits layersChanged.
    void setLayers(MapLayers layers);
    MapLayers layers() const { return layers_; }
    // The picker's choice; a choice in the picker changes it and emits directionChanged.
    void setDirection(SignalDirection direction);
    SignalDirection direction() const { return direction_; }
    QComboBox* directionPicker() const { return directionPicker_; }

    CoverageMapModel* mapModel() const { return model_; }
    // The contact check's path and target on this map.
    ContactPathMapModel* contactPath() const { return contactPath_; }
    ColorLegendView* legend() const { return legend_; }
    ReliefLayerModel* reliefLayer() const { return relief_; }
    QCheckBox* reliefToggle() const { return reliefToggle_; }
    HeatMapLayerModel* heatMapLayer() const { return heatMap_; }
    // Where a relay would join the station with the contact check's other station.
    RelayLayerModel* relayLayer() const { return relay_; }
    // The network's best-server layer, its legend and its reading.
    NetworkLayerModel* networkLayer() const { return network_; }
    // The signal reports' points, set from outside (linkSignalReports).
    SignalReportsMapModel* signalReports() const { return signalReports_; }
    QWidget* layerSwitch() const { return layerSwitch_; }
    QToolButton* layerButton(MapLayers layers) const;
    QLabel* readingLabel() const { return reading_; }
    QLabel* terrainNotice() const { return terrainNotice_; }
    QQuickWidget* quickWidget() const { return quick_; }
    // The QML Map item, or null when the map failed to load.
    QQuickItem* mapItem() const;

signals:
    void layersChanged(kestrova::MapLayers layers);
    void directionChanged(kestrova::SignalDirection direction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void chooseLastMapType();

private:
    void placeLegend();
    void moveItemsAfterResize();
    void showLegendFor(const std::optional<CoverageResult>& result);
    void showNotices();
    void showReading();

    CoverageMapModel* model_;
    ContactPathMapModel* contactPath_;
    ReliefLayerModel* relief_;
    HeatMapLayerModel* heatMap_;
    RelayLayerModel* relay_;
    NetworkLayerModel* network_;
    SignalReportsMapModel* signalReports_;
    QQuickWidget* quick_;
    ColorLegendView* legend_;
    QCheckBox* reliefToggle_;
    QWidget* layerSwitch_;
    QButtonGroup* layerButtons_;
    QComboBox* directionPicker_;
    QLabel* terrainNotice_;
    QLabel* reading_;
    MapLayers layers_ = MapLayers::wedges;
    SignalDirection direction_ = SignalDirection::heard;
    QString terrainNoticeText_;
    QString heatMapNoticeText_;
};

}  // namespace kestrova
