// The application in a process of its own: a terrain folder chosen in its
// Preferences is read by the window's next run instead of SRTM, and is there
// again when the application starts next.
#include "support/GeoTiffWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace kestrova::testing {
namespace {

class TerrainFoldersApp : public ::testing::Test {
protected:
    TerrainFoldersApp() {
        // Cell N36W119 of the default station, on three-arc-second posts.
        GeoTiffWriting::Raster model = GeoTiffWriting::cellAsTile(36, -119, 1201);
        model.values.assign(model.values.size(), 250.0);
        GeoTiffWriting::write(models.path() / "N36W119.tif", model);
        app.setProgram(QStringLiteral(KESTROVA_APP_DRIVER));
        app.setArguments({QString::fromStdString(server.baseURL()),
                          QString::fromStdString((scratch.path() / "cache").string()),
                          QString::fromStdString((scratch.path() / "Kestrova.conf").string())});
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~TerrainFoldersApp() override {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
    }

    void start() {
        app.start();
        ASSERT_TRUE(app.waitForStarted(10000));
        ASSERT_EQ(answer(), "ready");
    }
    void tell(const std::string& command) {
        app.write(QByteArray::fromStdString(command) + '\n');
        app.waitForBytesWritten(5000);
    }
    std::string answer() {
        if (!app.canReadLine() && !app.waitForReadyRead(60000)) return "(no answer)";
        return app.readLine().trimmed().toStdString();
    }
    std::string noticeOfARun() {
        tell("calculate");
        tell("report");
        return answer();
    }
    void quit() {
        tell("quit");
        ASSERT_TRUE(app.waitForFinished(30000));
        EXPECT_EQ(app.exitCode(), 0);
    }

    ScratchFolder models;
    ScratchFolder scratch;
    LoopbackTileServer server;  // answers 404 to every tile
    QProcess app;
};

TEST_F(TerrainFoldersApp, AChosenFolderAnswersInsteadOfSRTMAndIsRememberedAtTheNextStart) {
    start();
    EXPECT_EQ(noticeOfARun(),
              "notice: Terrain: 1 of 1 cell had no elevation data and was treated as sea level (N36W119)");
    EXPECT_EQ(server.totalRequestCount(), 1);
    tell("terrain " + models.path().string());
    EXPECT_EQ(noticeOfARun(), "notice:");
    quit();

    start();
    EXPECT_EQ(noticeOfARun(), "notice:");
    EXPECT_EQ(server.totalRequestCount(), 1) << "the model answered every height";
    quit();
}

}  // namespace
}  // namespace kestrova::testing
