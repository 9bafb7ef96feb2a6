// The window's network: a stations file mapped off the interface thread into
// the best-server map the core makes of the same stations, failing rows named,
// unusable files refused without losing the map in hand.
#include "SessionFixture.h"

#include "heatmap/HeatMapCalculator.h"
#include "heatmap/HeatMapInputs.h"
#include "heatmap/NetworkCalculator.h"
#include "session/NetworkStations.h"
#include "session/qt/NetworkViewModel.h"
#include "support/ScratchFolder.h"
#include "support/TextFiles.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gmock/gmock.h>

#include <cmath>

namespace kestrova::testing {
namespace {

// A northSouthRidge between the two stations, so that each wins its own side.
double northSouthRidge(const GeoCoordinate& at) {
    return 40.0 + 150.0 * std::exp(-std::pow((at.longitude + 118.30) / 0.01, 2.0));
}

constexpr const char* twoStations =
    "name,lat,lon,power_w,radius_km\n"
    "West,36.5,-118.34,4,4\n"
    "East,36.5,-118.26,12,4\n";

bool sameBestLevels(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i]) || (!std::isnan(a[i]) && a[i] != b[i])) return false;
    }
    return true;
}

class Network : public SessionFixture {
protected:
    Network()
        : SessionFixture(std::make_shared<FunctionElevation>(northSouthRidge)),
          network(std::make_unique<NetworkViewModel>(provider, runs)) {}
    ~Network() override {
        network.reset();
        EXPECT_TRUE(runs.stopAll(std::chrono::seconds(30)));
    }

    std::filesystem::path stationsFile(const std::string& text) {
        const auto file = folder.path() / "club.csv";
        writeText(file, text);
        return file;
    }
    void waitForNetwork() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !network->isCalculating(); }, 120000)) << "the network never ended";
    }
    // The core's map of the file's usable stations, on three-arc-second posts as the window's fallback.
    BestServerMap expected(const std::string& text) const {
        std::vector<NetworkStation> stations;
        for (const NetworkStationRow& row : networkStationRows(text)) {
            if (!row.station) continue;
            const SiteParameters site = *row.station->siteParameters();
            stations.push_back({row.number, row.station->setup(), site,
                                heatMapInputs(row.station->setup(), site, CBViewModel::fallbackPostSpacingArcSeconds)});
        }
        FunctionElevation terrain(northSouthRidge);
        return *computeNetwork(HeatMapCalculator(testing::workerCount()), stations, SignalDirection::heard, terrain).map;
    }

    ScratchFolder folder;
    std::unique_ptr<NetworkViewModel> network;
};

TEST_F(Network, AStationsFileIsMappedOffTheInterfaceThreadIntoTheCoresBestServerMap) {
    bool offThread = false;
    QObject::connect(network.get(), &NetworkViewModel::networkChanged, [&] {
        offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    QSignalSpy progress(network.get(), &NetworkViewModel::progressChanged);
    network->load(stationsFile(twoStations));
    EXPECT_TRUE(network->isCalculating());
    waitForNetwork();
    EXPECT_FALSE(offThread);
    ASSERT_TRUE(network->hasNetwork()) << network->errorMessage().toStdString();
    EXPECT_GT(progress.count(), 0);
    EXPECT_DOUBLE_EQ(network->progress(), 1.0);
    EXPECT_TRUE(network->failureLine().isEmpty());

    const BestServerMap want = expected(twoStations);
    const BestServerMap& got = *network->map();
    EXPECT_EQ(got.grid.rows, want.grid.rows);
    EXPECT_EQ(got.grid.columns, want.grid.columns);
    EXPECT_TRUE(sameBestLevels(got.levelsDbm, want.levelsDbm));
    EXPECT_EQ(got.stations, want.stations);
    // Both stations win somewhere: each its own side of the northSouthRidge.
    EXPECT_NE(std::count(got.stations.begin(), got.stations.end(), 1), 0);
    EXPECT_NE(std::count(got.stations.begin(), got.stations.end(), 2), 0);

    const QVariantList legend = network->legend();
    ASSERT_EQ(legend.size(), 2);
    EXPECT_EQ(legend[0].toMap()["name"].toString().toStdString(), "West");
    EXPECT_EQ(legend[1].toMap()["name"].toString().toStdString(), "East");
    EXPECT_NE(legend[0].toMap()["color"], legend[1].toMap()["color"]);

    // Beside each station its own name, its S-meter and its level; off the map nothing.
    EXPECT_THAT(network->reading(GeoCoordinate{36.5, -118.341}).toStdString(),
                ::testing::MatchesRegex("West \u00b7 S.+ \u00b7 -?[0-9]+\\.[0-9] dBm"));
    EXPECT_THAT(network->reading(GeoCoordinate{36.5, -118.259}).toStdString(), ::testing::StartsWith("East \u00b7 "));
    EXPECT_TRUE(network->reading(GeoCoordinate{37.5, -118.3}).isEmpty());

    network->clear();
    EXPECT_FALSE(network->hasNetwork());
    EXPECT_TRUE(network->legend().isEmpty());
    EXPECT_TRUE(network->reading(GeoCoordinate{36.5, -118.341}).isEmpty());
}

TEST_F(Network, AFailingRowIsNamedInOneLineAndTheRestMapped) {
    const std::string text = std::string(twoStations) + "Broken,36.5,-118.30,-3,4\n" + "Short,36.5\n";
    network->load(stationsFile(text));
    waitForNetwork();
    ASSERT_TRUE(network->hasNetwork()) << network->errorMessage().toStdString();
    const std::string line = network->failureLine().toStdString();
    EXPECT_THAT(line, ::testing::StartsWith("2 stations not mapped: \"Broken\": "));
    EXPECT_THAT(line, ::testing::HasSubstr("; \"Short\": the row has 2 fields and the header 5"));
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(network->legend().size(), 2);
    EXPECT_EQ(network->map()->stations, expected(text).stations);
}

TEST_F(Network, AFileThatCantBeUsedSaysWhyAndKeepsTheMapInHand) {
    network->load(stationsFile(twoStations));
    waitForNetwork();
    ASSERT_TRUE(network->hasNetwork());
    const auto before = network->map();

    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "the stations file is empty"},
        {"name,lat,lon,colour\nA,36.5,-118.3,red\n", "unknown column \"colour\""},
        {"name,lat,lon\nNowhere,,\n", "No station could be mapped. 1 station not mapped: \"Nowhere\": no location"},
        {"name,lat,lon\n", "The stations file has no stations"},
        {"name,lat,lon\nA,\xff\xfe,1\n", "Couldn't read the stations file"},
    };
    for (const auto& c : cases) {
        network->load(stationsFile(c.text));
        waitForNetwork();
        EXPECT_THAT(network->errorMessage().toStdString(), ::testing::HasSubstr(c.message)) << c.text;
        EXPECT_EQ(network->map(), before) << c.text;
    }
    network->load(folder.path() / "missing.csv");
    waitForNetwork();
    EXPECT_THAT(network->errorMessage().toStdString(), ::testing::StartsWith("Couldn't read the stations file missing.csv"));
    EXPECT_EQ(network->map(), before);
}

TEST_F(Network, TheOpenWindowsStationsAreMappedInTheirOrder) {
    std::vector<NamedStation> stations;
    for (const NetworkStationRow& row : networkStationRows(twoStations)) stations.push_back({row.name, *row.station});
    network->showStations(stations);
    waitForNetwork();
    ASSERT_TRUE(network->hasNetwork()) << network->errorMessage().toStdString();
    EXPECT_TRUE(sameBestLevels(network->map()->levelsDbm, expected(twoStations).levelsDbm));
    ASSERT_EQ(network->stations().size(), 2u);
    EXPECT_EQ(network->stations()[1].name, "East");
}

}  // namespace
}  // namespace kestrova::testing
