// The whole window under a display: the split, the sizes, a finished run shown
// on the map, a screenshot for people to look at, and a window closed mid-run.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "geodesy/GeoMath.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "support/FakeElevationSources.h"
#include "ui/CBParametersPanel.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"
#include "ui/form/FormWidgets.h"
#include "ui/map/ColorLegendView.h"
#include "ui/map/CoverageMapModel.h"
#include "ui/map/CoverageMapView.h"
#include "support/TestWorkerCount.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QScrollArea>
#include <QToolButton>
#include <QDir>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

namespace kestrova {
namespace {

using testing::hillTerrain;
using testing::settle;

std::unique_ptr<MainWindow> openWindow(BackgroundJobs& runs, std::shared_ptr<ElevationProviding> terrain,
                                       int* newWindowRequests = nullptr) {
    auto window = std::make_unique<MainWindow>(std::move(terrain), runs,
                                               std::make_unique<testing::FakeLocationSource>(),
                                               MapPluginSettings::offline(), [newWindowRequests] {
                                                   if (newWindowRequests) ++*newWindowRequests;
                                               });
    window->resize(1200, 760);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

TEST(MainWindow, SplitsFormAndMapWithTheStatedSizes) {
    BackgroundJobs runs{testing::workerCount()};
    int requests = 0;
    auto window = openWindow(runs, std::make_shared<testing::FlatElevation>(0.0), &requests);
    EXPECT_EQ(window->windowTitle(), "Kestrova");
    EXPECT_EQ(window->minimumSize(), QSize(980, 640));
    ContentView* content = window->content();
    EXPECT_EQ(content->sizes().at(0), 380);
    EXPECT_EQ(content->panel()->minimumWidth(), 340);
    EXPECT_EQ(content->panel()->maximumWidth(), 440);
    QAction* newWindow = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == "New Window") newWindow = action;
    ASSERT_NE(newWindow, nullptr);
    EXPECT_EQ(newWindow->shortcut(), QKeySequence(QKeySequence::New));
    newWindow->trigger();
    EXPECT_EQ(requests, 1) << "New Window asks the application for a window";
}

TEST(MainWindow, AFinishedRunShowsOnTheMapAndTheScreenshotIsWritten) {
    BackgroundJobs runs{testing::workerCount()};
    auto window = openWindow(runs, hillTerrain());
    CoverageMapView* map = window->content()->map();
    EXPECT_FALSE(map->legend()->isVisible()) << "no legend before the first result";
    QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));
    ASSERT_TRUE(window->session().coverageResult().has_value());
    EXPECT_TRUE(map->legend()->isVisible());
    settle(map->quickWidget());
    const QImage image = window->grab().toImage();
    const QString path =
        QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath(QStringLiteral("kestrova-window.png"));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    // The whole form, unscrolled, beside it.
    QWidget* form = window->findChild<QWidget*>("form");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->grab().save(QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath("kestrova-form.png")));
    runs.stopAll(std::chrono::seconds(30));
}

TEST(MainWindow, WithLongleyRiceChosenTheWindowIsPicturedBeforeAndAfterARunOverTheHill) {
    BackgroundJobs runs{testing::workerCount()};
    auto window = openWindow(runs, hillTerrain());
    CoverageMapView* map = window->content()->map();
    auto* model = window->findChild<QComboBox*>("predictionModel");
    ASSERT_NE(model, nullptr);
    model->setFocus();
    QTest::keyClick(model, Qt::Key_Down);
    ASSERT_EQ(window->session().predictionModel(), CBPredictionModel::longleyRice);
    window->findChild<CollapsibleGroup*>("groundAndClimate")->toggle()->click();
    // The form scrolled to the model's caption and settings, as a user would look at them.
    window->findChild<QScrollArea*>("formScroll")
        ->ensureWidgetVisible(window->findChild<QWidget*>("groundAndClimate"), 0, 160);
    settle(map->quickWidget());
    const QDir pictures(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR));
    EXPECT_TRUE(window->grab().save(pictures.filePath("kestrova-window-itm-before.png")));

    QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));
    ASSERT_TRUE(window->session().coverageResult().has_value()) << window->session().errorMessage().toStdString();
    EXPECT_TRUE(map->legend()->isVisible());
    settle(map->quickWidget());
    EXPECT_TRUE(window->grab().save(pictures.filePath("kestrova-window-itm-after.png")));
    EXPECT_TRUE(window->findChild<QWidget*>("form")->grab().save(pictures.filePath("kestrova-form-itm.png")));
    runs.stopAll(std::chrono::seconds(30));
}

TEST(MainWindow, ClosingAWindowMidRunStopsItsRunWithoutACrash) {
    BackgroundJobs runs{testing::workerCount()};
    auto slow = std::make_shared<testing::FunctionElevation>([](const GeoCoordinate&) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return 0.0;
    });
    auto window = openWindow(runs, slow);
    const std::weak_ptr<ElevationProviding> provider = slow;
    slow.reset();
    QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
    ASSERT_TRUE(window->session().isCalculating());
    window->close();
    window.reset();
    EXPECT_TRUE(runs.waitUntilIdle(std::chrono::seconds(30)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return provider.expired(); }, 5000));
}

}  // namespace
}  // namespace kestrova
