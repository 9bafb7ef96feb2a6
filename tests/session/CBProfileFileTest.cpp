#include "session/CBProfile.h"

#include "ProfileFixtures.h"
#include "cb/CBBands.h"
#include "cb/CBCoverageRun.h"
#include "engine/CoverageCalculator.h"
#include "session/CBProfileError.h"
#include "session/CBStation.h"
#include "support/FakeElevationSources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::fixedSavedAt;

CBProfile defaultProfile(const std::optional<CoverageResult>& result = std::nullopt) {
    return *CBStation{}.profile("CBProfile", fixedSavedAt, result);
}

std::vector<std::string> keysInFileOrder(const std::string& text) {
    std::vector<std::string> keys;
    const auto json = nlohmann::ordered_json::parse(text);
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    return keys;
}

TEST(CBProfileFile, DefaultStationWritesTwentySortedKeysWithoutMetrics) {
    const std::string text = defaultProfile().encoded();
    EXPECT_EQ(text,
              "{\n"
              "  \"antennaID\": \"whip107\",\n"
              "  \"callsign\": \"\",\n"
              "  \"category\": \"mobile\",\n"
              "  \"channelNumber\": 19,\n"
              "  \"customGainDbi\": 0,\n"
              "  \"customLengthMeters\": 1.524,\n"
              "  \"dipoleAxisBearingDegrees\": 90,\n"
              "  \"gainBasis\": \"realisticEstimate\",\n"
              "  \"latitude\": 36.578581,\n"
              "  \"longitude\": -118.291995,\n"
              "  \"maxRangeKm\": 16.09344,\n"
              "  \"mountHeightMeters\": 1.524,\n"
              "  \"name\": \"CBProfile\",\n"
              "  \"powerMode\": \"amCarrier\",\n"
              "  \"powerWatts\": 4,\n"
              "  \"receiverGainDbi\": 0,\n"
              "  \"receiverHeightMeters\": 2,\n"
              "  \"receiverPolarization\": \"vertical\",\n"
              "  \"savedAt\": \"2026-12-16T06:50:56Z\",\n"
              "  \"unitSystem\": \"Imperial (ft, mi)\"\n"
              "}");
    EXPECT_EQ(keysInFileOrder(text).size(), 20u);
}

TEST(CBProfileFile, AfterACalculationMetricsFollowStrongestFirst) {
    // A real run over flat ground, so the bands come as the calculator stores them.
    CoverageCalculator calculator(std::make_shared<testing::FlatElevation>(100.0));
    const CBStation station;
    const CoverageResult result = runCBCoverage(calculator, station.setup(), *station.siteParameters());

    const std::string text = defaultProfile(result).encoded();
    const auto keys = keysInFileOrder(text);
    ASSERT_EQ(keys.size(), 21u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.front(), "antennaID");

    const auto metrics = nlohmann::ordered_json::parse(text)["bandMetrics"];
    ASSERT_EQ(metrics.size(), 3u);
    EXPECT_EQ(metrics[0]["bandLabel"], CBBands::strong().label);
    EXPECT_EQ(metrics[1]["bandLabel"], CBBands::good().label);
    EXPECT_EQ(metrics[2]["bandLabel"], CBBands::marginal().label);
    for (const auto& metric : metrics) {
        EXPECT_EQ(keysInFileOrder(metric.dump()), (std::vector<std::string>{"averageRangeKm", "bandLabel", "maxRangeKm"}));
        EXPECT_GT(metric["maxRangeKm"].get<double>(), 0.0);
        // Flat ground reaches equally far on every bearing.
        EXPECT_NEAR(metric["averageRangeKm"].get<double>(), metric["maxRangeKm"].get<double>(), 1e-9);
    }

    const auto unreached = defaultProfile(testing::fourBearingCBResult()).encoded();
    EXPECT_THAT(unreached, HasSubstr("\"averageRangeKm\": 0,\n      \"bandLabel\": \"Strong (S9 or better, "
                                     "\xE2\x89\xA5 -73 dBm)\",\n      \"maxRangeKm\": 0\n"));
}

TEST(CBProfileFile, EveryFieldReadsBackExactly) {
    CBProfile profile = defaultProfile(testing::fourBearingCBResult());
    profile.name = "Ridge \xE2\x80\x94 \"north\"\n";
    profile.savedAt = std::chrono::sys_days{std::chrono::year{1999} / 12 / 31} + std::chrono::hours{23};
    profile.latitude = 0.1 + 0.2;
    profile.longitude = -0.0;
    profile.category = CBSetupCategory::base;
    profile.antennaID = "custom";
    profile.customLengthMeters = 3 * 0.3048;
    profile.customGainDbi = -1.25e-7;
    profile.gainBasis = CBGainBasis::manufacturerClaim;
    profile.powerMode = CBPowerMode::ssbPEP;
    profile.powerWatts = 1500.0;
    profile.channelNumber = -3;
    profile.unitSystem = UnitSystem::metric;
    profile.callsign = "K\xC3\xA9STROVA 1";
    profile.receiverPolarization = CBPolarization::horizontal;
    profile.dipoleAxisBearingDegrees = 1e21;
    EXPECT_EQ(CBProfile::decoded(profile.encoded()), profile);

    profile.receiverPolarization.reset();
    profile.dipoleAxisBearingDegrees.reset();
    profile.bandMetrics = std::vector<CBProfile::BandMetric>{};
    const std::string text = profile.encoded();
    EXPECT_THAT(text, Not(HasSubstr("receiverPolarization")));
    EXPECT_THAT(text, Not(HasSubstr("dipoleAxisBearingDegrees")));
    EXPECT_THAT(text, HasSubstr("\"bandMetrics\": []"));
    EXPECT_EQ(CBProfile::decoded(text), profile);
}

TEST(CBProfileFile, NonFiniteNumbersAreRefusedNotWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* key;
        void (*spoil)(CBProfile&, double);
        double value;
    };
    const Case cases[] = {
        {"latitude", [](CBProfile& p, double v) { p.latitude = v; }, nan},
        {"powerWatts", [](CBProfile& p, double v) { p.powerWatts = v; }, inf},
        {"receiverGainDbi", [](CBProfile& p, double v) { p.receiverGainDbi = v; }, -inf},
        {"dipoleAxisBearingDegrees", [](CBProfile& p, double v) { p.dipoleAxisBearingDegrees = v; }, nan},
        {"maxRangeKm", [](CBProfile& p, double v) { p.bandMetrics->at(1).maxRangeKm = v; }, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CBProfile profile = defaultProfile(testing::fourBearingCBResult());
        c.spoil(profile, c.value);
        try {
            (void)profile.encoded();
            ADD_FAILURE() << "encoded a non-finite number";
        } catch (const CBProfileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.key));
        }
    }
}

TEST(CBProfileFile, OptionalKeysMayBeMissingOrNullAndUnknownKeysAreIgnored) {
    nlohmann::json json = nlohmann::json::parse(defaultProfile().encoded());
    json.erase("receiverPolarization");
    json["dipoleAxisBearingDegrees"] = nullptr;
    json["bandMetrics"] = nullptr;
    json["repeaterOffsetKHz"] = 600;
    json["latitude"] = 36;       // an integer is a number too
    json["channelNumber"] = 7.0;  // a whole number written with a fraction
    const CBProfile profile = CBProfile::decoded(json.dump());
    EXPECT_FALSE(profile.receiverPolarization.has_value());
    EXPECT_FALSE(profile.dipoleAxisBearingDegrees.has_value());
    EXPECT_FALSE(profile.bandMetrics.has_value());
    EXPECT_EQ(profile.latitude, 36.0);
    EXPECT_EQ(profile.channelNumber, 7);
}

TEST(CBProfileFile, EveryRequiredKeyIsRequired) {
    const nlohmann::json valid = nlohmann::json::parse(defaultProfile(testing::fourBearingCBResult()).encoded());
    for (const char* key : {"name", "savedAt", "latitude", "longitude", "category", "antennaID", "customLengthMeters",
                            "customGainDbi", "gainBasis", "mountHeightMeters", "powerMode", "powerWatts",
                            "channelNumber", "maxRangeKm", "receiverHeightMeters", "receiverGainDbi", "unitSystem",
                            "callsign"}) {
        SCOPED_TRACE(key);
        nlohmann::json json = valid;
        json.erase(key);
        try {
            (void)CBProfile::decoded(json.dump());
            ADD_FAILURE() << "read a profile without " << key;
        } catch (const CBProfileError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"" + std::string(key) + "\""));
        }
    }
    for (const char* key : {"bandLabel", "maxRangeKm", "averageRangeKm"}) {
        SCOPED_TRACE(key);
        nlohmann::json json = valid;
        json["bandMetrics"][2].erase(key);
        EXPECT_THROW((void)CBProfile::decoded(json.dump()), CBProfileError);
    }
}

TEST(CBProfileFile, MalformedFilesAreRefusedWithADescription) {
    const nlohmann::json valid = nlohmann::json::parse(defaultProfile(testing::fourBearingCBResult()).encoded());
    struct Case {
        const char* what;
        const char* key;
        nlohmann::json value;
        const char* mentions;
    };
    const Case cases[] = {
        {"unit case name", "unitSystem", "metric", "unitSystem"},
        {"unit without blank", "unitSystem", "Metric (m,km)", "unitSystem"},
        {"category capitalised", "category", "Mobile", "category"},
        {"unknown gain basis", "gainBasis", "claim", "gainBasis"},
        {"unknown power mode", "powerMode", "AM", "powerMode"},
        {"unknown polarization", "receiverPolarization", "Vertical", "receiverPolarization"},
        {"number as text", "latitude", "36.5", "latitude"},
        {"boolean as number", "powerWatts", true, "powerWatts"},
        {"null required", "callsign", nullptr, "callsign"},
        {"fractional channel", "channelNumber", 19.5, "channelNumber"},
        {"channel out of range", "channelNumber", 18446744073709551615ull, "channelNumber"},
        {"fractional seconds", "savedAt", "2026-12-16T06:50:56.000Z", "savedAt"},
        {"offset instead of Z", "savedAt", "2026-12-16T06:50:56+00:00", "savedAt"},
        {"timestamp as number", "savedAt", 1797403856, "savedAt"},
        {"metrics not a list", "bandMetrics", "none", "bandMetrics"},
        {"metric not an object", "bandMetrics", nlohmann::json::array({1}), "bandMetrics[0]"},
        {"metric label not text", "bandMetrics",
         nlohmann::json::array({{{"bandLabel", 3}, {"maxRangeKm", 1}, {"averageRangeKm", 1}}}), "bandMetrics[0].bandLabel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json json = valid;
        json[c.key] = c.value;
        try {
            (void)CBProfile::decoded(json.dump());
            ADD_FAILURE() << "accepted " << json[c.key];
        } catch (const CBProfileError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"" + std::string(c.mentions) + "\""));
        }
    }
    for (const char* text : {"", "{", "[]", "\"profile\"", "{\"name\": \"CBProfile\",}", "\xFF"}) {
        SCOPED_TRACE(text);
        try {
            (void)CBProfile::decoded(text);
            ADD_FAILURE() << "accepted";
        } catch (const CBProfileError& error) {
            EXPECT_GT(std::string(error.what()).size(), 10u);
        }
    }
}

}  // namespace
}  // namespace kestrova
