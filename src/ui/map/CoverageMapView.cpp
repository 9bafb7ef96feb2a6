#include "ui/map/SignalReportsMapModel.h"
#include "ui/map/CoverageMapView.h"

#include "ui/contact/ContactPathMapModel.h"
#include "ui/map/ColorLegendView.h"
#include "ui/map/CoverageMapModel.h"
#include "ui/map/HeatMapLayerModel.h"
#include "ui/map/RelayLayerModel.h"
#include "ui/map/MapPictureProvider.h"
#include "ui/map/NetworkLayerModel.h"
#include "ui/map/ReliefLayerModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGeoCoordinate>
#include <QLabel>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrova {
namespace {

// The standard inset between the legend and the map's edges.
constexpr int legendMargin = 16;
// The space between the legend, the relief box and the terrain notice.
constexpr int overlayGap = 8;

// The relief box and the notice stand on the map like the legend: an opaque
// rounded panel.
constexpr const char* overlayPanelStyle =
    "background-color: palette(window); border-radius: 6px; padding: 4px 8px;";
// The layer switch: a panel of three buttons, the chosen one pressed.
constexpr const char* layerSwitchStyle =
    "#layerSwitch { background-color: palette(window); border-radius: 6px; }"
    "QToolButton { border: none; border-radius: 4px; padding: 2px 8px; }"
    "QToolButton:checked { background-color: palette(highlight); color: palette(highlighted-text); }";
// The reading stands off the cursor by this much, so that the cursor never covers it.
constexpr int readingOffset = 14;

const struct {
    MapLayers layers;
    const char* text;
    const char* objectName;
} layerChoices[] = {
    {MapLayers::wedges, "Wedges", "layerWedges"},
    {MapLayers::heatMap, "Heat map", "layerHeatMap"},
    {MapLayers::both, "Both", "layerBoth"},
};

}  // namespace

CoverageMapView::CoverageMapView(const MapPluginSettings& plugin, std::optional<CoverageResult> result,
                                 std::optional<GeoCoordinate> site, const QString& siteLabel, QWidget* parent)
    : QWidget(parent),
      model_(new CoverageMapModel(plugin, result, site, siteLabel, this)),
      contactPath_(new ContactPathMapModel(this)),
      relief_(new ReliefLayerModel(this)),
      heatMap_(new HeatMapLayerModel(this)),
      relay_(new RelayLayerModel(this)),
      network_(new NetworkLayerModel(this)),
      signalReports_(new SignalReportsMapModel(this)),
      quick_(new QQuickWidget(this)),
      legend_(new ColorLegendView(this)),
      reliefToggle_(new QCheckBox(tr("Relief"), this)),
      layerSwitch_(new QWidget(this)),
      layerButtons_(new QButtonGroup(this)),
      directionPicker_(new QComboBox(this)),
      terrainNotice_(new QLabel(this)),
      reading_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(quick_);

    quick_->setResizeMode(QQuickWidget::SizeRootObjectToView);
    quick_->rootContext()->setContextProperty(QStringLiteral("coverageMap"), model_);
    quick_->rootContext()->setContextProperty(QStringLiteral("contactPath"), contactPath_);
    quick_->rootContext()->setContextProperty(QStringLiteral("reliefLayer"), relief_);
    quick_->rootContext()->setContextProperty(QStringLiteral("heatMapLayer"), heatMap_);
    quick_->rootContext()->setContextProperty(QStringLiteral("relayLayer"), relay_);
    quick_->rootContext()->setContextProperty(QStringLiteral("signalReports"), signalReports_);
    quick_->rootContext()->setContextProperty(QStringLiteral("networkLayer"), network_);
    quick_->engine()->addImageProvider(QLatin1String(ReliefLayerModel::imageProviderName),
                                       new MapPictureProvider(relief_->store()));
    quick_->engine()->addImageProvider(QLatin1String(HeatMapLayerModel::imageProviderName),
                                       new MapPictureProvider(heatMap_->store()));
    quick_->engine()->addImageProvider(QLatin1String(RelayLayerModel::imageProviderName),
                                       new MapPictureProvider(relay_->store()));
    quick_->engine()->addImageProvider(QLatin1String(NetworkLayerModel::imageProviderName),
                                       new MapPictureProvider(network_->store()));
    quick_->setSource(QUrl(QStringLiteral("qrc:/kestrova/qml/CoverageMap.qml")));
    if (QQuickItem* map = mapItem()) {
        connect(map, SIGNAL(supportedMapTypesChanged()), this, SLOT(chooseLastMapType()));
        chooseLastMapType();
        // Queued: the map takes its new size only after it announces it.
        connect(map, &QQuickItem::widthChanged, this, &CoverageMapView::moveItemsAfterResize, Qt::QueuedConnection);
        connect(map, &QQuickItem::heightChanged, this, &CoverageMapView::moveItemsAfterResize, Qt::QueuedConnection);
        relief_->watchMap(map);
    }
    relief_->showResult(result);

    reliefToggle_->setObjectName(QStringLiteral("reliefToggle"));
    reliefToggle_->setChecked(relief_->isEnabled());
    reliefToggle_->setStyleSheet(QString::fromLatin1(overlayPanelStyle));
    reliefToggle_->hide();
    connect(reliefToggle_, &QCheckBox::toggled, relief_, &ReliefLayerModel::setEnabled);
    layerSwitch_->setObjectName(QStringLiteral("layerSwitch"));
    layerSwitch_->setAttribute(Qt::WA_StyledBackground);
    layerSwitch_->setStyleSheet(QString::fromLatin1(layerSwitchStyle));
    auto* switchRow = new QHBoxLayout(layerSwitch_);
    switchRow->setContentsMargins(3, 3, 3, 3);
    switchRow->setSpacing(2);
    for (const auto& choice : layerChoices) {
        auto* button = new QToolButton(layerSwitch_);
        button->setText(QString::fromUtf8(choice.text));
        button->setObjectName(QString::fromLatin1(choice.objectName));
        button->setCheckable(true);
        button->setChecked(choice.layers == layers_);
        layerButtons_->addButton(button, static_cast<int>(choice.layers));
        switchRow->addWidget(button);
    }
    connect(layerButtons_, &QButtonGroup::idClicked, this, [this](int id) {
        const auto chosen = static_cast<MapLayers>(id);
        if (chosen == layers_) return;
        setLayers(chosen);
        emit layersChanged(chosen);
    });
    directionPicker_->setObjectName(QStringLiteral("directionPicker"));
    directionPicker_->setToolTip(tr("Which way the wedges and the heat map give the level"));
    for (const SignalDirection direction : allCases<SignalDirection>()) {
        const std::string_view name = displayName(direction);
        directionPicker_->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())),
                                  static_cast<int>(direction));
    }
    directionPicker_->hide();
    connect(directionPicker_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const auto chosen = static_cast<SignalDirection>(directionPicker_->itemData(index).toInt());
        if (chosen == direction_) return;
        setDirection(chosen);
        emit directionChanged(chosen);
    });
    legend_->setSubtitle(QString::fromUtf8(displayName(direction_).data(),
                                           static_cast<int>(displayName(direction_).size())));
    connect(heatMap_, &HeatMapLayerModel::hoverChanged, this, &CoverageMapView::showReading);
    reading_->setObjectName(QStringLiteral("heatMapReading"));
    reading_->setStyleSheet(QStringLiteral("background-color: palette(window); border-radius: 4px; padding: 2px 6px;"));
    reading_->setAttribute(Qt::WA_TransparentForMouseEvents);
    reading_->hide();
    terrainNotice_->setObjectName(QStringLiteral("terrainNotice"));
    terrainNotice_->setStyleSheet(QString::fromLatin1(overlayPanelStyle));
    terrainNotice_->setWordWrap(true);
    terrainNotice_->hide();

    legend_->setObjectName(QStringLiteral("coverageLegend"));
    showLegendFor(result);
}

// The QML binds to the model to the last: the scene goes first.
CoverageMapView::~CoverageMapView() { delete quick_; }

QQuickItem* CoverageMapView::mapItem() const { return quick_->rootObject(); }

void CoverageMapView::setCoverageResult(std::optional<CoverageResult> result) {
    showLegendFor(result);
    relief_->showResult(result);
    model_->setCoverageResult(std::move(result));
}

void CoverageMapView::setSiteLocation(std::optional<GeoCoordinate> site) { model_->setSiteLocation(site); }

void CoverageMapView::setSiteLabel(const QString& label) { model_->setSiteLabel(label); }

void CoverageMapView::setBeamHeading(std::optional<double> headingDegrees, double lengthKm) {
    model_->setBeamHeading(headingDegrees, lengthKm);
}

void CoverageMapView::setReliefTerrain(ReliefTerrainSource terrain, BackgroundJobs& jobs) {
    reliefToggle_->setVisible(static_cast<bool>(terrain));
    relief_->setTerrain(std::move(terrain), jobs);
    placeLegend();
}

void CoverageMapView::setTerrainNotice(const QString& notice) {
    terrainNoticeText_ = notice;
    showNotices();
}

void CoverageMapView::setHeatMap(HeatMapRasterPointer heatMap) { heatMap_->setHeatMap(std::move(heatMap)); }

void CoverageMapView::setHeatMapJobs(BackgroundJobs& jobs) {
    heatMap_->setJobs(jobs);
    relay_->setJobs(jobs);
}

void CoverageMapView::setHeatMapNotice(const QString& notice) {
    heatMapNoticeText_ = notice;
    showNotices();
}

void CoverageMapView::setLayers(MapLayers layers) {
    layers_ = layers;
    if (QAbstractButton* button = layerButtons_->button(static_cast<int>(layers))) button->setChecked(true);
    model_->setWedgesShown(layers != MapLayers::heatMap);
    model_->setWedgesOutlined(layers == MapLayers::both);
    heatMap_->setEnabled(layers != MapLayers::wedges);
    showNotices();
}

void CoverageMapView::setDirection(SignalDirection direction) {
    direction_ = direction;
    directionPicker_->setCurrentIndex(directionPicker_->findData(static_cast<int>(direction)));
    const std::string_view name = displayName(direction);
    legend_->setSubtitle(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    placeLegend();
}

QToolButton* CoverageMapView::layerButton(MapLayers layers) const {
    return qobject_cast<QToolButton*>(layerButtons_->button(static_cast<int>(layers)));
}

void CoverageMapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLegend();
}

// The osm plugin reads its custom tile URL only for its last map type, "Custom URL Map".
void CoverageMapView::chooseLastMapType() {
    QQuickItem* map = mapItem();
    if (!map) return;
    QQmlListReference types(map, "supportedMapTypes");
    if (!types.isValid() || types.count() == 0) return;
    QObject* last = types.at(types.count() - 1);
    if (QQmlProperty::read(map, QStringLiteral("activeMapType")).value<QObject*>() == last) return;
    QQmlProperty::write(map, QStringLiteral("activeMapType"), QVariant::fromValue(last));
}

// QtLocation places its items again when the camera changes but not when the map
// is resized (the path profile opening under it, say): a resize moves the camera
// a hair's breadth and back, so that the wedges and markers follow.
void CoverageMapView::moveItemsAfterResize() {
    QQuickItem* map = mapItem();
    if (!map) return;
    const auto center = map->property("center").value<QGeoCoordinate>();
    if (!center.isValid()) return;
    map->setProperty("center", QVariant::fromValue(QGeoCoordinate(center.latitude() + 1e-6, center.longitude())));
    map->setProperty("center", QVariant::fromValue(center));
}

// From the bottom-left corner up: the notice (when shown), the legend (when
// shown), and the relief box beside the legend's foot.
void CoverageMapView::placeLegend() {
    int bottom = height() - legendMargin;
    if (!terrainNotice_->isHidden()) {
        const int width = std::max(1, this->width() - 2 * legendMargin);
        // On one line when it fits, wrapped to the map's width when it does not.
        terrainNotice_->setWordWrap(false);
        const int noticeWidth = std::min(width, terrainNotice_->sizeHint().width());
        terrainNotice_->setWordWrap(true);
        const int noticeHeight = terrainNotice_->heightForWidth(noticeWidth);
        terrainNotice_->setGeometry(legendMargin, bottom - noticeHeight, noticeWidth, noticeHeight);
        terrainNotice_->raise();
        bottom -= noticeHeight + overlayGap;
    }
    const QSize size = legend_->sizeHint();
    legend_->setGeometry(legendMargin, bottom - size.height(), size.width(), size.height());
    legend_->raise();
    const QSize toggle = reliefToggle_->sizeHint();
    const int toggleLeft = legend_->isHidden() ? legendMargin : legendMargin + size.width() + overlayGap;
    reliefToggle_->setGeometry(toggleLeft, bottom - toggle.height(), toggle.width(), toggle.height());
    reliefToggle_->raise();
    const QSize layerSize = layerSwitch_->sizeHint();
    const int switchLeft = reliefToggle_->isHidden() ? toggleLeft : toggleLeft + toggle.width() + overlayGap;
    layerSwitch_->setGeometry(switchLeft, bottom - layerSize.height(), layerSize.width(), layerSize.height());
    layerSwitch_->raise();
    const QSize pickerSize = directionPicker_->sizeHint();
    directionPicker_->setGeometry(switchLeft + layerSize.width() + overlayGap,
                                  bottom - layerSize.height() + (layerSize.height() - pickerSize.height()) / 2,
                                  pickerSize.width(), pickerSize.height());
    directionPicker_->raise();
}

// The terrain notice, then the heat map's own while the heat map shows.
void CoverageMapView::showNotices() {
    QString text = terrainNoticeText_;
    if (layers_ != MapLayers::wedges && !heatMapNoticeText_.isEmpty()) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += heatMapNoticeText_;
    }
    terrainNotice_->setText(text);
    terrainNotice_->setVisible(!text.isEmpty());
    placeLegend();
}

// Below and right of the cursor, or on its other side where the map ends.
void CoverageMapView::showReading() {
    const QString text = heatMap_->reading();
    reading_->setVisible(!text.isEmpty());
    if (text.isEmpty()) return;
    reading_->setText(text);
    const QSize size = reading_->sizeHint();
    const QPoint cursor = heatMap_->hoverPoint().toPoint();
    int left = cursor.x() + readingOffset;
    int top = cursor.y() + readingOffset;
    if (left + size.width() > width()) left = cursor.x() - readingOffset - size.width();
    if (top + size.height() > height()) top = cursor.y() - readingOffset - size.height();
    reading_->setGeometry(left, top, size.width(), size.height());
    reading_->raise();
}

void CoverageMapView::showLegendFor(const std::optional<CoverageResult>& result) {
    if (result) legend_->setBands(result->bands);
    legend_->setVisible(result.has_value());
    // It chooses how a result is drawn.
    layerSwitch_->setVisible(result.has_value());
    directionPicker_->setVisible(result.has_value());
    placeLegend();
}

}  // namespace kestrova
