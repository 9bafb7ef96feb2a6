#pragma once

#include "session/qt/JobSlot.h"
#include "ui/map/PictureLayerModel.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace kestrova {

class NetworkViewModel;
struct BestServerMap;

// The network's best-server layer of the coverage map: the picture of the
// session's map (each post in its station's colour, stronger levels more
// opaque), the legend of station colours and names with the line naming the
// stations left out, and the reading under the cursor ("Hilltop · S6 · -88.3 dBm").
// Each new map is drawn into a picture as a background job; no map, no picture.
// Threads: an object of the interface thread; the job draws from its own share
// of the map and hands the picture back on this thread.
class NetworkLayerModel : public PictureLayerModel {
    Q_OBJECT
    Q_PROPERTY(bool hasNetwork READ hasNetwork NOTIFY networkChanged)
    Q_PROPERTY(QVariantList legend READ legend NOTIFY networkChanged)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY networkChanged)
    Q_PROPERTY(bool isCalculating READ isCalculating NOTIFY networkChanged)
    Q_PROPERTY(double progress READ progress NOTIFY networkChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY networkChanged)
    Q_PROPERTY(QString reading READ reading NOTIFY hoverChanged)
    Q_PROPERTY(QPointF hoverPoint READ hoverPoint NOTIFY hoverChanged)

public:
    static constexpr const char* imageProviderName = "kestrovaNetwork";

    explicit NetworkLayerModel(QObject* parent = nullptr);
    ~NetworkLayerModel() override;

    // The session whose map this layer shows, and the jobs that draw it; both
    // must outlive this model.
    void show(NetworkViewModel& network, BackgroundJobs& jobs);

    bool hasNetwork() const;
    QVariantList legend() const;
    QString failureLine() const;
    bool isCalculating() const;
    double progress() const;
    QString errorMessage() const;
    bool isDrawing() const { return drawing_ && drawing_->isBusy(); }

    Q_INVOKABLE void hover(const QGeoCoordinate& coordinate, const QPointF& point);
    Q_INVOKABLE void leave();
    QString reading() const { return reading_; }
    QPointF hoverPoint() const { return hoverPoint_; }

signals:
    void networkChanged();
    void hoverChanged();

private:
    void draw();
    void updateReading();

    NetworkViewModel* network_ = nullptr;
    std::shared_ptr<const BestServerMap> pictured_;
    std::optional<QGeoCoordinate> hovered_;
    QPointF hoverPoint_;
    QString reading_;
    std::unique_ptr<JobSlot<QImage>> drawing_;  // last: stopped first, while the fields above still exist
};

}  // namespace kestrova
