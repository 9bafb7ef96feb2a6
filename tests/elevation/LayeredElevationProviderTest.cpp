#include "elevation/LayeredElevationProvider.h"

#include "support/FakeElevationSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace kestrova {
namespace {

// A terrain source answering as a function says, with warnings.
class FunctionSource final : public TerrainSource {
public:
    FunctionSource(std::function<std::optional<double>(const GeoCoordinate&)> height,
                   std::vector<std::string> warnings = {})
        : height_(std::move(height)), warnings_(std::move(warnings)) {}
    std::optional<double> heightAt(const GeoCoordinate& at, const std::stop_token&) override { return height_(at); }
    std::vector<std::string> warnings() const override { return warnings_; }

private:
    std::function<std::optional<double>(const GeoCoordinate&)> height_;
    std::vector<std::string> warnings_;
};

// The last provider: 7 m where the longitude is below 11, a missing cell beyond;
// it keeps the lengths of the rows it is asked to read.
class LastProvider final : public ElevationProviding {
public:
    double elevationMeters(const GeoCoordinate& at) override { return elevationReading(at).meters; }
    ElevationReading elevationReading(const GeoCoordinate& at) override {
        return at.longitude < 11.0 ? ElevationReading{7.0} : ElevationReading{0.0, true, false};
    }
    void readingsAlongParallel(double latitude, std::span<const double> longitudes,
                               std::span<ElevationReading> readings, const std::stop_token& stop) override {
        rowLengths.push_back(longitudes.size());
        ElevationProviding::readingsAlongParallel(latitude, longitudes, readings, stop);
    }
    void readingsAt(std::span<const GeoCoordinate> points, std::span<ElevationReading> readings,
                    const std::stop_token& stop) override {
        rowLengths.push_back(points.size());
        ElevationProviding::readingsAt(points, readings, stop);
    }
    std::vector<std::string> sourceWarnings() const override { return {"last"}; }

    std::vector<std::size_t> rowLengths;  // of the rows and paths asked for
};

// West of 10.5 the first source answers 100 m, except in a hole at 10.25 to 10.3;
// the second answers 200 m west of 10.75; the last provider answers the rest.
struct Layers {
    std::shared_ptr<LastProvider> last = std::make_shared<LastProvider>();
    LayeredElevationProvider provider{
        {std::make_shared<FunctionSource>(
             [](const GeoCoordinate& at) -> std::optional<double> {
                 if (at.longitude >= 10.5 || (at.longitude >= 10.25 && at.longitude < 10.3)) return std::nullopt;
                 return 100.0;
             },
             std::vector<std::string>{"first a", "first b"}),
         std::make_shared<FunctionSource>([](const GeoCoordinate& at) -> std::optional<double> {
             if (at.longitude >= 10.75) return std::nullopt;
             return 200.0;
         })},
        last};
};

TEST(LayeredElevationProviderTest, TheFirstSourceWithDataAnswersAndTheLastProviderTellsWhatItMadeUp) {
    struct Case {
        double longitude;
        ElevationReading reading;
    };
    const Case cases[] = {
        {10.1, {100.0}},  {10.27, {200.0}},  // a hole in the first falls through to the second
        {10.6, {200.0}},  {10.9, {7.0}},     // beyond both: the last provider
        {11.2, {0.0, true, false}},          // with its provenance
    };
    Layers layers;
    for (const Case& c : cases) {
        const ElevationReading reading = layers.provider.readingUnlessStopped({61.5, c.longitude}, {});
        EXPECT_EQ(reading.meters, c.reading.meters) << c.longitude;
        EXPECT_EQ(reading.cellWithoutData, c.reading.cellWithoutData) << c.longitude;
        EXPECT_EQ(layers.provider.elevationMeters({61.5, c.longitude}), c.reading.meters) << c.longitude;
    }
    EXPECT_EQ(layers.provider.sourceWarnings(), (std::vector<std::string>{"first a", "first b", "last"}));
}

TEST(LayeredElevationProviderTest, ARowOrAPathReadsAsItsPointsAndLeavesOnlyTheUnansweredRunsToTheLastProvider) {
    std::vector<double> longitudes;
    std::vector<GeoCoordinate> path;
    for (int k = 0; k < 30; ++k) {
        longitudes.push_back(10.0 + 0.05 * k);
        path.push_back({61.5, longitudes.back()});
    }
    const auto east = static_cast<std::size_t>(
        std::count_if(longitudes.begin(), longitudes.end(), [](double l) { return l >= 10.75; }));
    for (const bool alongParallel : {true, false}) {
        SCOPED_TRACE(alongParallel ? "row" : "path");
        Layers layers;
        std::vector<ElevationReading> row(longitudes.size());
        if (alongParallel) {
            layers.provider.readingsAlongParallel(61.5, longitudes, row, {});
        } else {
            layers.provider.readingsAt(path, row, {});
        }
        std::vector<double> meters(longitudes.size());
        layers.provider.elevationsAlongParallel(61.5, longitudes, meters);
        for (std::size_t i = 0; i < longitudes.size(); ++i) {
            const ElevationReading single = layers.provider.readingUnlessStopped({61.5, longitudes[i]}, {});
            EXPECT_EQ(row[i].meters, single.meters) << longitudes[i];
            EXPECT_EQ(row[i].cellWithoutData, single.cellWithoutData) << longitudes[i];
            EXPECT_EQ(meters[i], single.meters) << longitudes[i];
        }
        // Only the run east of 10.75 reached the last provider, in one piece
        // (the second row is elevationsAlongParallel's).
        EXPECT_EQ(layers.last->rowLengths.front(), east);
    }
}

TEST(LayeredElevationProviderTest, AStopBetweenTwoPointsOfAPathEndsIt) {
    Layers layers;
    std::stop_source stop;
    stop.request_stop();
    std::vector<GeoCoordinate> path{{61.5, 10.1}, {61.5, 10.9}};
    std::vector<ElevationReading> readings(path.size());
    EXPECT_THROW(layers.provider.readingsAt(path, readings, stop.get_token()), CoverageCancelled);
    EXPECT_TRUE(layers.last->rowLengths.empty());
}

TEST(LayeredElevationProviderTest, WithoutSourcesItIsTheLastProvider) {
    const auto last = std::make_shared<testing::FlatElevation>(42.0);
    LayeredElevationProvider provider({}, last);
    EXPECT_EQ(provider.elevationMeters({70.0, 20.0}), 42.0);
    EXPECT_TRUE(provider.sourceWarnings().empty());
}

}  // namespace
}  // namespace kestrova
