#include "ui/CoverageMapView.h"

#include "ui/ColorLegendView.h"
#include "ui/CoverageMapModel.h"
#include "ui/contact/ContactPathMapModel.h"

#include <QGeoCoordinate>
#include <QQmlContext>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWidget>
#include <QVBoxLayout>

namespace kestrova {
namespace {

// The standard inset between the legend and the map's edges.
constexpr int legendMargin = 16;

}  // namespace

CoverageMapView::CoverageMapView(const MapPluginSettings& plugin, std::optional<CoverageResult> result,
                                 std::optional<GeoCoordinate> site, const QString& siteLabel, QWidget* parent)
    : QWidget(parent),
      model_(new CoverageMapModel(plugin, result, site, siteLabel, this)),
      contactPath_(new ContactPathMapModel(this)),
      quick_(new QQuickWidget(this)),
      legend_(new ColorLegendView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(quick_);

    quick_->setResizeMode(QQuickWidget::SizeRootObjectToView);
    quick_->rootContext()->setContextProperty(QStringLiteral("coverageMap"), model_);
    quick_->rootContext()->setContextProperty(QStringLiteral("contactPath"), contactPath_);
    quick_->setSource(QUrl(QStringLiteral("qrc:/kestrova/qml/CoverageMap.qml")));
    if (QQuickItem* map = mapItem()) {
        connect(map, SIGNAL(supportedMapTypesChanged()), this, SLOT(chooseLastMapType()));
        chooseLastMapType();
        // Queued: the map takes its new size only after it announces it.
        connect(map, &QQuickItem::widthChanged, this, &CoverageMapView::moveItemsAfterResize, Qt::QueuedConnection);
        connect(map, &QQuickItem::heightChanged, this, &CoverageMapView::moveItemsAfterResize, Qt::QueuedConnection);
    }

    legend_->setObjectName(QStringLiteral("coverageLegend"));
    showLegendFor(result);
}

// The QML binds to the model to the last: the scene goes first.
CoverageMapView::~CoverageMapView() { delete quick_; }

QQuickItem* CoverageMapView::mapItem() const { return quick_->rootObject(); }

void CoverageMapView::setCoverageResult(std::optional<CoverageResult> result) {
    showLegendFor(result);
    model_->setCoverageResult(std::move(result));
}

void CoverageMapView::setSiteLocation(std::optional<GeoCoordinate> site) { model_->setSiteLocation(site); }

void CoverageMapView::setSiteLabel(const QString& label) { model_->setSiteLabel(label); }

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

void CoverageMapView::placeLegend() {
    const QSize size = legend_->sizeHint();
    legend_->setGeometry(legendMargin, height() - legendMargin - size.height(), size.width(), size.height());
    legend_->raise();
}

void CoverageMapView::showLegendFor(const std::optional<CoverageResult>& result) {
    if (result) legend_->setBands(result->bands);
    legend_->setVisible(result.has_value());
    placeLegend();
}

}  // namespace kestrova
