#include "session/qt/DeviceLocationService.h"
#include "session/qt/QtLocationSource.h"

#include <QGeoPositionInfoSource>

#include <gtest/gtest.h>

namespace kestrova::testing {
namespace {

// A positioning source the test answers for.
class FakePositioning final : public QGeoPositionInfoSource {
public:
    explicit FakePositioning(QObject* parent, PositioningMethods methods = AllPositioningMethods)
        : QGeoPositionInfoSource(parent), methods_(methods) {}

    QGeoPositionInfo lastKnownPosition(bool = false) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return methods_; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int timeout) override { requestedTimeouts.push_back(timeout); }

    void report(Error failure) { emit QGeoPositionInfoSource::error(failure); }

    std::vector<int> requestedTimeouts;

private:
    PositioningMethods methods_;
};

using State = DeviceLocationService::State;

// A service over QtLocationSource over a fake positioning source.
struct Platform {
    explicit Platform(QGeoPositionInfoSource::PositioningMethods methods =
                          QGeoPositionInfoSource::AllPositioningMethods,
                      bool hasSource = true)
        : service(std::make_unique<QtLocationSource>([this, methods, hasSource](QObject* parent)
                                                         -> QGeoPositionInfoSource* {
              if (!hasSource) return nullptr;
              positioning = new FakePositioning(parent, methods);
              return positioning;
          })) {}

    FakePositioning* positioning = nullptr;
    DeviceLocationService service;
};

TEST(QtLocationSource, MissingServiceFails) {
    struct Case {
        const char* what;
        QGeoPositionInfoSource::PositioningMethods methods;
        bool hasSource;
    };
    const Case cases[] = {{"no source", QGeoPositionInfoSource::AllPositioningMethods, false},
                          {"no methods", QGeoPositionInfoSource::NoPositioningMethods, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Platform platform(c.methods, c.hasSource);
        platform.service.requestCurrentLocation();
        EXPECT_EQ(platform.service.state(), State::failed);
        EXPECT_EQ(platform.service.failureMessage(), "No location service is available on this computer.");
    }
}

TEST(QtLocationSource, AnswersMapToTheServiceStates) {
    Platform platform;
    platform.service.requestCurrentLocation();
    ASSERT_NE(platform.positioning, nullptr);
    EXPECT_EQ(platform.positioning->requestedTimeouts,
              std::vector<int>{static_cast<int>(DeviceLocationService::requestTimeout.count())});
    QGeoPositionInfo fix(QGeoCoordinate(36.578581, -118.291995), QDateTime::currentDateTimeUtc());
    emit platform.positioning->positionUpdated(fix);
    EXPECT_EQ(platform.service.state(), State::idle);
    EXPECT_EQ(platform.service.lastCoordinate(), (GeoCoordinate{36.578581, -118.291995}));

    struct Case {
        const char* what;
        std::function<void(FakePositioning&)> answer;
        State state;
    };
    const Case cases[] = {
        {"access error", [](FakePositioning& p) { p.report(QGeoPositionInfoSource::AccessError); },
         State::denied},
        {"closed", [](FakePositioning& p) { p.report(QGeoPositionInfoSource::ClosedError); }, State::failed},
        {"unknown", [](FakePositioning& p) { p.report(QGeoPositionInfoSource::UnknownSourceError); },
         State::failed},
        {"time-out", [](FakePositioning& p) { emit p.updateTimeout(); }, State::failed},
        {"invalid fix", [](FakePositioning& p) { emit p.positionUpdated(QGeoPositionInfo()); }, State::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform.service.requestCurrentLocation();
        ASSERT_EQ(platform.service.state(), State::requesting) << "access is asked again on each request";
        c.answer(*platform.positioning);
        EXPECT_EQ(platform.service.state(), c.state);
        EXPECT_EQ(platform.service.failureMessage().isEmpty(), c.state != State::failed);
    }
    EXPECT_EQ(platform.service.lastCoordinate(), (GeoCoordinate{36.578581, -118.291995}));
}

}  // namespace
}  // namespace kestrova::testing
