// The contact check in the whole window under a display: a click on the map
// picks the other station while the check is open, the path and its target show
// on the map, and the path profile and the reading appear under it.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "cb/ContactReportText.h"
#include "geodesy/CoordinateParsing.h"
#include "geodesy/GeoMath.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "support/FakeElevationSources.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"
#include "ui/contact/ContactPathMapModel.h"
#include "ui/contact/ContactProfilePlot.h"
#include "ui/contact/ContactProfileView.h"
#include "ui/map/CoverageMapView.h"
#include "support/TestWorkerCount.h"

#include <QAbstractButton>
#include <QDir>
#include <QGeoCoordinate>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kestrova {
namespace {

using testing::hillTerrain;
using testing::settle;
using testing::pixelOf;
using testing::screenshotPath;

// Whether a pixel within `reach` of `at` has about the colour `expected`.
bool colourNear(const QImage& image, QPoint at, QColor expected, int reach = 2, int tolerance = 40) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QColor c = image.pixelColor(at + QPoint(dx, dy));
            if (std::abs(c.red() - expected.red()) <= tolerance && std::abs(c.green() - expected.green()) <= tolerance &&
                std::abs(c.blue() - expected.blue()) <= tolerance)
                return true;
        }
    return false;
}

TEST(ContactCheckWindow, AMapClickPicksTheOtherStationAndThePathProfileAndReadingAppear) {
    BackgroundJobs runs{testing::workerCount()};
    MainWindow window(hillTerrain(), runs, std::make_unique<testing::FakeLocationSource>(),
                      MapPluginSettings::offline(), [] {});
    window.resize(1200, 780);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CoverageMapView* map = window.content()->map();
    ASSERT_NE(map->mapItem(), nullptr);
    ContactCheckViewModel& check = window.contactCheck();
    ContactProfileView* profile = window.content()->contactProfile();

    QTest::mouseClick(window.findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.session().isCalculating(); }, 60000));
    settle(map->quickWidget());

    // Closed, the check takes no clicks and shows nothing.
    const GeoCoordinate site = *window.session().siteLocation();
    const GeoCoordinate behindTheHill = GeoMath::destination(site, 45.0, 9000.0);
    QTest::mouseClick(map->quickWidget(), Qt::LeftButton, {}, pixelOf(map->mapItem(), behindTheHill));
    QTest::qWait(200);
    EXPECT_FALSE(check.target().has_value());
    EXPECT_FALSE(profile->isVisible());

    QTest::mouseClick(window.findChild<QAbstractButton*>("contactCheckToggle"), Qt::LeftButton);
    ASSERT_TRUE(check.isActive());
    EXPECT_TRUE(window.findChild<QWidget*>("contactMapHint")->isVisible());
    EXPECT_TRUE(profile->isVisible());
    settle(map->quickWidget());  // the map is shorter now, above the profile
    {
        // The wedges and the station's pin follow the map as it shrinks.
        const QImage shrunk = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint station = pixelOf(map->mapItem(), site);
        const QColor pin = shrunk.pixelColor(station + QPoint(0, -8));
        EXPECT_GT(pin.red(), 180) << pin.name().toStdString() << " at " << station.x() << "," << station.y();
        EXPECT_LT(pin.green(), 80) << pin.name().toStdString();
    }

    const QPoint clicked = pixelOf(map->mapItem(), behindTheHill);
    ASSERT_TRUE(map->quickWidget()->rect().contains(clicked)) << clicked.x() << "," << clicked.y();
    QTest::mouseClick(map->quickWidget(), Qt::LeftButton, {}, clicked);
    ASSERT_TRUE(check.target().has_value()) << "the click picked the other station";
    EXPECT_LT(GeoMath::distanceMeters(*check.target(), behindTheHill), 100.0) << "within a pixel or two";
    EXPECT_EQ(check.targetText().toStdString(), CoordinateParsing::format(*check.target()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check.isChecking(); }, 60000));
    ASSERT_TRUE(check.report().has_value()) << check.errorMessage().toStdString();
    ASSERT_TRUE(check.report()->mainObstruction.has_value()) << "the hill stands between them";

    // The chart: ground, zone, line of sight and the obstruction; the reading under it.
    EXPECT_TRUE(profile->findChild<QWidget*>("contactProfileChart")->isVisible());
    ASSERT_TRUE(profile->plot()->chart().has_value());
    EXPECT_EQ(*profile->plot()->chart(), contactProfileChart(*check.report(), window.session().unitSystem()))
        << "the chart of the report shown";
    EXPECT_TRUE(profile->plot()->chart()->obstruction.has_value());
    const auto* reading = profile->findChild<QLabel*>("contactReading");
    ASSERT_TRUE(reading->isVisible());
    EXPECT_EQ(reading->text(), check.readingLine());
    EXPECT_FALSE(reading->text().isEmpty());
    EXPECT_TRUE(profile->findChild<QLabel*>("contactPathLine")->text().contains("Main obstruction"));
    const auto* longleyRice = profile->findChild<QLabel*>("contactLongleyRiceLine");
    EXPECT_TRUE(longleyRice->isVisible());
    EXPECT_EQ(longleyRice->text().toStdString(), longleyRiceLine(*check.report()));
    EXPECT_TRUE(longleyRice->text().startsWith("Longley-Rice loss: ")) << longleyRice->text().toStdString();
    const auto* groundWave = profile->findChild<QLabel*>("contactGroundWaveLine");
    EXPECT_TRUE(groundWave->isVisible());
    EXPECT_TRUE(groundWave->text().startsWith(QString::fromStdString(groundWaveLine(*check.report()))));

    // The map: the target marker and the path, drawn in the path's colour.
    settle(map->quickWidget());
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor pathColor = map->contactPath()->pathColor();
    EXPECT_TRUE(colourNear(image, pixelOf(map->mapItem(), *check.target()), pathColor)) << "the target marker";
    EXPECT_TRUE(colourNear(image, pixelOf(map->mapItem(), GeoMath::destination(site, 45.0, 3000.0)), pathColor))
        << "the path";

    QWidget* section = window.findChild<QWidget*>("contactCheck");
    ASSERT_NE(section, nullptr);
    window.findChild<QScrollArea*>("formScroll")->ensureWidgetVisible(section, 0, 120);
    EXPECT_TRUE(window.grab().save(screenshotPath("contact-check-window.png")));
    EXPECT_TRUE(profile->grab().save(screenshotPath("contact-profile.png")));
    EXPECT_TRUE(section->parentWidget()->grab().save(screenshotPath("contact-check-form.png")));

    // A drag still pans the map and picks nothing.
    const GeoCoordinate picked = *check.target();
    const auto centerBefore = map->mapItem()->property("center").value<QGeoCoordinate>();
    QWidget* surface = map->quickWidget();
    const QPoint from = surface->rect().center();
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QMouseEvent move(QEvent::MouseMove, from + QPoint(12 * step, 6 * step), surface->mapToGlobal(from + QPoint(12 * step, 6 * step)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &move);
        QTest::qWait(20);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(120, 60));
    QTest::qWait(300);
    EXPECT_EQ(*check.target(), picked);
    EXPECT_GT(std::abs(map->mapItem()->property("center").value<QGeoCoordinate>().longitude() - centerBefore.longitude()), 1e-4)
        << "the map panned";

    // Closing the check hides the profile and the path; the target stays for next time.
    QTest::mouseClick(window.findChild<QAbstractButton*>("contactCheckToggle"), Qt::LeftButton);
    EXPECT_FALSE(profile->isVisible());
    EXPECT_FALSE(map->contactPath()->pathVisible());
    EXPECT_TRUE(check.target().has_value());
    runs.stopAll(std::chrono::seconds(30));
}

TEST(ContactPathMapModel, ThePathWalksTheGreatCircleAndShowsOnlyWhileActive) {
    qRegisterMetaType<GeoCoordinate>();
    ContactPathMapModel model;
    QSignalSpy changes(&model, &ContactPathMapModel::changed);
    QSignalSpy clicks(&model, &ContactPathMapModel::targetClicked);
    const GeoCoordinate station{36.5, -118.3};
    const GeoCoordinate target{37.5, -116.0};
    model.setStation(station);
    model.setTarget(target);
    EXPECT_FALSE(model.pathVisible());
    EXPECT_FALSE(model.targetVisible());
    model.click(QGeoCoordinate(36.6, -118.2));
    EXPECT_EQ(clicks.count(), 0) << "an inactive check takes no clicks";

    model.setActive(true);
    EXPECT_TRUE(model.acceptsClicks());
    EXPECT_TRUE(model.pathVisible());
    EXPECT_TRUE(model.targetVisible());
    EXPECT_EQ(model.targetCoordinate(), QGeoCoordinate(37.5, -116.0));
    const QVariantList path = model.path();
    ASSERT_EQ(path.size(), ContactPathMapModel::pathPointCount);
    EXPECT_EQ(path.front().value<QGeoCoordinate>(), QGeoCoordinate(36.5, -118.3));
    EXPECT_EQ(path.back().value<QGeoCoordinate>(), QGeoCoordinate(37.5, -116.0));
    // The middle point lies on the great circle, half way.
    const QGeoCoordinate middle = path[ContactPathMapModel::pathPointCount / 2].value<QGeoCoordinate>();
    const GeoCoordinate half = GeoMath::destination(station, GeoMath::initialBearingDegrees(station, target),
                                                    GeoMath::distanceMeters(station, target) / 2.0);
    EXPECT_NEAR(middle.latitude(), half.latitude, 1e-9);
    EXPECT_NEAR(middle.longitude(), half.longitude, 1e-9);

    model.click(QGeoCoordinate(36.6, -118.2));
    model.click(QGeoCoordinate());
    ASSERT_EQ(clicks.count(), 1) << "an invalid coordinate is no click";
    EXPECT_EQ(clicks[0][0].value<GeoCoordinate>(), (GeoCoordinate{36.6, -118.2}));

    const int before = changes.count();
    model.setTarget(target);
    EXPECT_EQ(changes.count(), before) << "the same target changes nothing";
    model.setStation(std::nullopt);
    EXPECT_FALSE(model.pathVisible());
    EXPECT_TRUE(model.targetVisible());
    EXPECT_TRUE(model.path().isEmpty());
}

}  // namespace
}  // namespace kestrova
