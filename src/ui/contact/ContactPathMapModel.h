#pragma once

#include "geodesy/GeoCoordinate.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>

#include <optional>

namespace kestrova {

// What the map shows of the contact check, computed here: the path from the
// station to the target along the great circle, the target marker, and whether a
// click picks the target. The QML binds to these properties and hands each click
// it takes to click(); the click comes back out as targetClicked().
// Threads: an object of the interface thread.
class ContactPathMapModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool acceptsClicks READ acceptsClicks NOTIFY changed)
    Q_PROPERTY(bool pathVisible READ pathVisible NOTIFY changed)
    Q_PROPERTY(QVariantList path READ path NOTIFY changed)
    Q_PROPERTY(bool targetVisible READ targetVisible NOTIFY changed)
    Q_PROPERTY(QGeoCoordinate targetCoordinate READ targetCoordinate NOTIFY changed)
    Q_PROPERTY(QString targetTitle READ targetTitle CONSTANT)
    Q_PROPERTY(QColor pathColor READ pathColor CONSTANT)
    Q_PROPERTY(int pathWidth READ pathWidth CONSTANT)
    Q_PROPERTY(int targetSize READ targetSize CONSTANT)
    Q_PROPERTY(int targetRadius READ targetRadius CONSTANT)
    Q_PROPERTY(QPointF targetAnchor READ targetAnchor CONSTANT)

public:
    // Points of the drawn path, the station's and the target's included.
    static constexpr int pathPointCount = 65;

    explicit ContactPathMapModel(QObject* parent = nullptr);

    // While inactive nothing shows and clicks are not taken.
    void setActive(bool active);
    void setStation(std::optional<GeoCoordinate> station);
    void setTarget(std::optional<GeoCoordinate> target);

    bool acceptsClicks() const { return active_; }
    bool pathVisible() const { return active_ && station_ && target_; }
    QVariantList path() const;
    bool targetVisible() const { return active_ && target_.has_value(); }
    QGeoCoordinate targetCoordinate() const;
    QString targetTitle() const { return QStringLiteral("Other station"); }
    QColor pathColor() const { return QColor(0x1d, 0x4e, 0xd8); }
    int pathWidth() const { return 3; }
    int targetSize() const { return 16; }
    int targetRadius() const { return targetSize() / 2; }
    // The marker is a dot centred on the target.
    QPointF targetAnchor() const { return QPointF(targetSize() / 2.0, targetSize() / 2.0); }

    // A click the map took, at `coordinate`.
    Q_INVOKABLE void click(const QGeoCoordinate& coordinate);

signals:
    void changed();
    void targetClicked(const kestrova::GeoCoordinate& coordinate);

private:
    bool active_ = false;
    std::optional<GeoCoordinate> station_;
    std::optional<GeoCoordinate> target_;
};

}  // namespace kestrova
