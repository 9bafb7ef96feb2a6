#include "SessionFixture.h"
#include "session/qt/TerrainSourceSettings.h"
#include "support/ScratchFolder.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace kestrova::testing {
namespace {

namespace fs = std::filesystem;

// Settings in a file of the test's own, as the application keeps them in the user's.
QString settingsFile(const ScratchFolder& folder) {
    return QString::fromStdString((folder.path() / "Kestrova.conf").string());
}

TEST(TerrainSourceSettingsTest, FoldersSurviveInTheirOrderUntilCleared) {
    const ScratchFolder folder;
    {
        const QSettings fresh(settingsFile(folder), QSettings::IniFormat);
        EXPECT_TRUE(TerrainSourceSettings::folders(fresh).empty());
    }
    const std::vector<fs::path> folders{"/data/dem/lidar, 1 m", "/data/dem/Copernicus GLO-30", "/media/ÅlandDEM"};
    {
        QSettings settings(settingsFile(folder), QSettings::IniFormat);
        TerrainSourceSettings::setFolders(settings, folders);
    }
    {
        // Another settings object, as the next start of the application makes.
        QSettings settings(settingsFile(folder), QSettings::IniFormat);
        EXPECT_EQ(TerrainSourceSettings::folders(settings), folders);
        TerrainSourceSettings::setFolders(settings, {});
    }
    const QSettings cleared(settingsFile(folder), QSettings::IniFormat);
    EXPECT_TRUE(TerrainSourceSettings::folders(cleared).empty());
    EXPECT_TRUE(cleared.allKeys().isEmpty());
}

TEST(TerrainSourceSettingsTest, AnEmptyEntryIsNoFolderAndIsLeftOutWhenRead) {
    const ScratchFolder folder;
    {
        QSettings settings(settingsFile(folder), QSettings::IniFormat);
        TerrainSourceSettings::setFolders(settings, {"/data/dem", "", "/media/lidar"});
    }
    const QSettings settings(settingsFile(folder), QSettings::IniFormat);
    EXPECT_EQ(TerrainSourceSettings::folders(settings), (std::vector<fs::path>{"/data/dem", "/media/lidar"}));
}

TEST(TerrainSourceSettingsTest, AnOrganisationsSettingsKeepThemApartFromOthers) {
    const ScratchFolder folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.path().string()));
    {
        QSettings ours(QStringLiteral("Kestrova Tests"), QStringLiteral("Kestrova"));
        TerrainSourceSettings::setFolders(ours, {"/data/dem"});
    }
    const QSettings ours(QStringLiteral("Kestrova Tests"), QStringLiteral("Kestrova"));
    const QSettings others(QStringLiteral("Kestrova Tests"), QStringLiteral("Other"));
    EXPECT_EQ(TerrainSourceSettings::folders(ours), std::vector<fs::path>{"/data/dem"});
    EXPECT_TRUE(TerrainSourceSettings::folders(others).empty());
}

using TerrainChange = SessionFixture;

TEST_F(TerrainChange, RunsAfterAChangeOfTerrainReadTheNewTerrain) {
    session->runCoverageCalculation();
    waitForRun();
    const CoverageResult overTheSea = *session->coverageResult();
    // A cliff 2 km north of the station.
    const double cliff = session->station().siteLocation()->latitude + 0.018;
    const auto walled = std::make_shared<FunctionElevation>(
        [cliff](const GeoCoordinate& at) { return at.latitude > cliff ? 2000.0 : 0.0; });
    session->setElevationProvider(walled);
    EXPECT_EQ(session->elevationProvider(), walled);
    session->runCoverageCalculation();
    waitForRun();
    ASSERT_TRUE(session->coverageResult().has_value());
    EXPECT_NE(*session->coverageResult(), overTheSea);
}

}  // namespace
}  // namespace kestrova::testing
