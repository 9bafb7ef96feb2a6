#include "ui/map/CoverageMapModel.h"

#include "base/TextFormat.h"
#include "geodesy/GeoMath.h"
#include "session/SectorPolygonBuilder.h"

namespace kestrova {
namespace {

// Points of the heading line, the station's included: enough for the great
// circle to stay smooth over 200 km.
constexpr int headingPointCount = 33;

QGeoRectangle toRectangle(const MapRegion& region) {
    return QGeoRectangle(QGeoCoordinate(region.center.latitude, region.center.longitude),
                         region.longitudeSpanDegrees, region.latitudeSpanDegrees);
}

// What the map shows before any change: its content fitted into view.
QGeoRectangle automaticFraming(const std::optional<CoverageResult>& result,
                               const std::optional<GeoCoordinate>& site) {
    if (result) return toRectangle(MapRegions::framingResult(*result));
    if (site) return toRectangle(MapRegions::aroundSite(*site));
    return QGeoRectangle(QGeoCoordinate(70.0, -180.0), QGeoCoordinate(-60.0, 180.0));
}

}  // namespace

CoverageMapModel::CoverageMapModel(MapPluginSettings plugin, std::optional<CoverageResult> result,
                                   std::optional<GeoCoordinate> site, QString siteLabel, QObject* parent)
    : QObject(parent),
      plugin_(std::move(plugin)),
      result_(std::move(result)),
      site_(site),
      siteLabel_(std::move(siteLabel)),
      camera_(result_, site_),
      cameraRegion_(automaticFraming(result_, site_)) {
    if (result_) sectors_.setSectors(SectorPolygonBuilder::buildSectors(*result_));
}

void CoverageMapModel::setCoverageResult(std::optional<CoverageResult> result) {
    const bool presenceChanges = result.has_value() != result_.has_value();
    const auto region = camera_.resultChanged(result);
    result_ = std::move(result);
    sectors_.setSectors(result_ ? SectorPolygonBuilder::buildSectors(*result_) : std::vector<CoverageSector>{});
    if (presenceChanges) emit hasResultChanged();
    if (region) moveCamera(*region);
}

void CoverageMapModel::setSiteLocation(std::optional<GeoCoordinate> site) {
    const auto region = camera_.siteChanged(site);
    const bool changed = site.has_value() != site_.has_value() || (site && !(*site == *site_));
    site_ = site;
    if (changed) {
        emit markerChanged();
        emit headingChanged();
    }
    if (region) moveCamera(*region);
}

void CoverageMapModel::setSiteLabel(const QString& label) {
    if (label == siteLabel_) return;
    siteLabel_ = label;
    emit markerChanged();
}

void CoverageMapModel::setBeamHeading(std::optional<double> headingDegrees, double lengthKm) {
    if (heading_ == headingDegrees && (!heading_ || headingLengthKm_ == lengthKm)) return;
    heading_ = headingDegrees;
    headingLengthKm_ = lengthKm;
    emit headingChanged();
}

QVariantList CoverageMapModel::headingLine() const {
    QVariantList points;
    if (!headingVisible()) return points;
    const GeoMath::GreatCircleWalk walk(*site_, *heading_);
    for (int i = 0; i < headingPointCount; ++i) {
        const GeoCoordinate at = walk.at(headingLengthKm_ * 1000.0 * i / (headingPointCount - 1));
        points.push_back(QVariant::fromValue(QGeoCoordinate(at.latitude, at.longitude)));
    }
    return points;
}

QGeoCoordinate CoverageMapModel::headingEnd() const {
    if (!headingVisible()) return QGeoCoordinate();
    const GeoCoordinate end = GeoMath::GreatCircleWalk(*site_, *heading_).at(headingLengthKm_ * 1000.0);
    return QGeoCoordinate(end.latitude, end.longitude);
}

QString CoverageMapModel::headingTitle() const {
    if (!heading_) return {};
    return QString::fromStdString("Beam " + TextFormat::fixed(*heading_, 0) + "\u00b0");
}

void CoverageMapModel::setWedgesShown(bool shown) {
    if (shown == wedgesShown_) return;
    wedgesShown_ = shown;
    emit wedgesShownChanged();
}

QGeoCoordinate CoverageMapModel::markerCoordinate() const {
    return site_ ? QGeoCoordinate(site_->latitude, site_->longitude) : QGeoCoordinate();
}

// The pin image is 28 x 36 with its tip at the middle of the bottom edge.
QPointF CoverageMapModel::markerAnchor() const { return QPointF(14.0, 36.0); }

QColor CoverageMapModel::backgroundColor() const { return QColor(0xe9, 0xe5, 0xdc); }

void CoverageMapModel::moveCamera(const MapRegion& region) {
    cameraRegion_ = toRectangle(region);
    emit cameraMoveRequested();
}

}  // namespace kestrova
