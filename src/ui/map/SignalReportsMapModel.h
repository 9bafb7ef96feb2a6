#pragma once

#include "ui/map/SignalReportMarks.h"

#include <QAbstractListModel>
#include <QGeoCoordinate>
#include <QPointF>
#include <QString>

#include <vector>

namespace kestrova {

// The signal reports on the map, one row per mark: its coordinate, fill and
// ring colours, hover line and whether it is in the figures. The QML draws them
// and hands the cursor's place to hover(); the mark under it, if any, is the
// hovered one, whose line the QML shows beside it.
// Threads: an object of the interface thread.
class SignalReportsMapModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int markSize READ markSize CONSTANT)
    Q_PROPERTY(int ringWidth READ ringWidth CONSTANT)
    Q_PROPERTY(bool hoverVisible READ hoverVisible NOTIFY hoverChanged)
    Q_PROPERTY(QGeoCoordinate hoverCoordinate READ hoverCoordinate NOTIFY hoverChanged)
    Q_PROPERTY(QString hoverLine READ hoverLine NOTIFY hoverChanged)
    Q_PROPERTY(bool hoverOnLeft READ hoverOnLeft NOTIFY hoverChanged)

public:
    enum Role { coordinateRole = Qt::UserRole + 1, fillColorRole, ringColorRole, lineRole, usedRole };

    explicit SignalReportsMapModel(QObject* parent = nullptr);

    int markSize() const { return 22; }
    int ringWidth() const { return 5; }
    bool hoverVisible() const { return hovered_ >= 0; }
    QGeoCoordinate hoverCoordinate() const;
    QString hoverLine() const;
    // The line goes left of the mark in the right half of the view, so that it stays in sight.
    bool hoverOnLeft() const { return hoverOnLeft_; }

    // The cursor at `at`, `x` pixels from the left of a view `width` wide;
    // `edge` is the point half a mark to its right, which gives how near a mark
    // must lie to be under it.
    Q_INVOKABLE void hover(const QGeoCoordinate& at, const QGeoCoordinate& edge, double x, double width);
    Q_INVOKABLE void leave();

    void setMarks(std::vector<SignalReportMark> marks);
    const std::vector<SignalReportMark>& marks() const { return marks_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void hoverChanged();

private:
    void setHovered(int index);

    std::vector<SignalReportMark> marks_;
    int hovered_ = -1;
    bool hoverOnLeft_ = false;
};

}  // namespace kestrova
