#include "ui/map/SignalReportsMapModel.h"

#include <QColor>
#include <QGeoCoordinate>

namespace kestrova {

namespace {

QColor qColor(const ColorRGBA& colour) { return QColor::fromRgbF(colour.r, colour.g, colour.b, colour.a); }

}  // namespace

SignalReportsMapModel::SignalReportsMapModel(QObject* parent) : QAbstractListModel(parent) {}

void SignalReportsMapModel::setMarks(std::vector<SignalReportMark> marks) {
    if (marks == marks_) return;
    beginResetModel();
    marks_ = std::move(marks);
    endResetModel();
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
