// The application in a process of its own, quitting or closing its window while
// a terrain download drips in: the process ends at once, with status 0.
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kestrova::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The cell of the default station; its download drips a byte every 100 ms, so it
// would take minutes to arrive.
const std::string tilePath = "N36/N36W119.hgt.gz";

ScriptedResponse drippingTile() {
    ScriptedResponse reply =
        ScriptedResponse::body200(GzipWriting::gzip(SyntheticTerrain::tileBytes(36, -119, 121)), ScriptedResponse::BodyFault::drip);
    reply.dripInterval = std::chrono::milliseconds(100);
    return reply;
}

class AppProcess : public ::testing::Test {
protected:
    AppProcess() {
        server.script(tilePath, drippingTile());
        app.setProgram(QStringLiteral(KESTROVA_APP_DRIVER));
        app.setArguments({QString::fromStdString(server.baseURL()), QString::fromStdString(cache.path().string()),
                          QString::fromStdString((cache.path() / "settings.conf").string())});
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~AppProcess() override {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
    }

    void startAndDownload() {
        app.start();
        ASSERT_TRUE(app.waitForStarted(10000));
        ASSERT_TRUE(app.waitForReadyRead(30000)) << "the window never showed";
        ASSERT_EQ(app.readLine().trimmed(), "ready");
        // Counted from this process's start: an earlier process asked too.
        const auto asked = server.requestCount(tilePath);
        tell("calculate");
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (server.requestCount(tilePath) == asked && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(server.requestCount(tilePath), asked + 1) << "the run never asked for its terrain";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the body is dripping in
    }
    void tell(const char* command) {
        app.write(QByteArray(command) + '\n');
        app.waitForBytesWritten(5000);
    }

    LoopbackTileServer server;
    ScratchFolder cache;
    QProcess app;
};

TEST_F(AppProcess, QuittingOrClosingTheWindowMidDownloadEndsTheProcessAtOnce) {
    for (const char* way : {"quit", "close"}) {
        SCOPED_TRACE(way);
        startAndDownload();
        const Clock::time_point asked = Clock::now();
        tell(way);
        ASSERT_TRUE(app.waitForFinished(30000)) << "the process did not end";
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
        server.script(tilePath, drippingTile());
        server.openGate();
    }
}

}  // namespace
}  // namespace kestrova::testing
