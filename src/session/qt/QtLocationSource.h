#pragma once

#include "session/qt/LocationSource.h"

#include <QPointer>

#include <functional>

class QGeoPositionInfoSource;

namespace kestrova {

// The computer's location through QtPositioning's default source. QtPositioning
// has no authorization step: access counts as granted; an access error of the
// source is reported as a change to denied, and the next request asks again. No source, a source without
// positioning methods, any other error and a time-out are failures.
// Threads: an object of the interface thread; the source is made there, on the
// first request.
class QtLocationSource final : public LocationSource {
    Q_OBJECT

public:
    // Makes the positioning source (or nullptr when there is none), parented to
    // the given object; by default QtPositioning's default source.
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;

    explicit QtLocationSource(SourceFactory makeSource = defaultSource, QObject* parent = nullptr);
    static QGeoPositionInfoSource* defaultSource(QObject* parent);

    Authorization authorization() const override { return authorization_; }
    void requestAuthorization() override {}
    void requestLocation(std::chrono::milliseconds timeout) override;

private:
    bool ensureSource();

    SourceFactory makeSource_;
    Authorization authorization_ = Authorization::authorized;
    QPointer<QGeoPositionInfoSource> source_;
};

}  // namespace kestrova
