#include "ui/map/SignalReportsMapModel.h"

#include "geodesy/GeoMath.h"

#include <QColor>
#include <QGeoCoordinate>

namespace kestrova {

namespace {

QColor qColor(const ColorRGBA& colour) { return QColor::fromRgbF(colour.r, colour.g, colour.b, colour.a); }

}  // namespace

SignalReportsMapModel::SignalReportsMapModel(QObject* parent) : QAbstractListModel(parent) {}

void SignalReportsMapModel::setMarks(std::vector<SignalReportMark> marks) {
    if (marks == marks_) return;
    setHovered(-1);
    beginResetModel();
    marks_ = std::move(marks);
    endResetModel();
}

QGeoCoordinate SignalReportsMapModel::hoverCoordinate() const {
    if (hovered_ < 0) return {};
    const GeoCoordinate& at = marks_[static_cast<std::size_t>(hovered_)].at;
    return QGeoCoordinate(at.latitude, at.longitude);
}

QString SignalReportsMapModel::hoverLine() const {
    if (hovered_ < 0) return {};
    return QString::fromStdString(marks_[static_cast<std::size_t>(hovered_)].line);
}

void SignalReportsMapModel::hover(const QGeoCoordinate& at, const QGeoCoordinate& edge, double x, double width) {
    const bool onLeft = x > width / 2.0;
    if (onLeft != hoverOnLeft_) {
        hoverOnLeft_ = onLeft;
        if (hovered_ >= 0) emit hoverChanged();
    }
    if (!at.isValid() || !edge.isValid()) {
        setHovered(-1);
        return;
    }
    const GeoCoordinate cursor{at.latitude(), at.longitude()};
    const double reach = GeoMath::distanceMeters(cursor, {edge.latitude(), edge.longitude()});
    int nearest = -1;
    double nearestMeters = reach;
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const double meters = GeoMath::distanceMeters(cursor, marks_[i].at);
        if (meters <= nearestMeters) {
            nearest = static_cast<int>(i);
            nearestMeters = meters;
        }
    }
    setHovered(nearest);
}

void SignalReportsMapModel::leave() { setHovered(-1); }

void SignalReportsMapModel::setHovered(int index) {
    if (hovered_ == index) return;
    hovered_ = index;
    emit hoverChanged();
}

int SignalReportsMapModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(marks_.size());
}

QVariant SignalReportsMapModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const SignalReportMark& mark = marks_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case coordinateRole: return QVariant::fromValue(QGeoCoordinate(mark.at.latitude, mark.at.longitude));
    case fillColorRole: return qColor(mark.fill);
    case ringColorRole: return qColor(mark.ring);
    case lineRole: return QString::fromStdString(mark.line);
    case usedRole: return mark.used;
    default: return {};
    }
}

QHash<int, QByteArray> SignalReportsMapModel::roleNames() const {
    return {{coordinateRole, "coordinate"},
            {fillColorRole, "fillColor"},
            {ringColorRole, "ringColor"},
            {lineRole, "line"},
            {usedRole, "used"}};
}

}  // namespace kestrova
