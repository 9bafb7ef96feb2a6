#include "session/CBProfile.h"

#include "ProfileFixtures.h"
#include "cb/CBBands.h"
#include "cb/CBCoverageRun.h"
#include "engine/CoverageCalculator.h"
#include "session/CBProfileError.h"
#include "session/CBStation.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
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
    CoverageCalculator calculator(std::make_shared<testing::FlatElevation>(100.0), testing::workerCount());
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

// A station loaded from a file written before there was a choice of model, and
// saved again under the file's own name and time, writes the same bytes (but the
// line break the fixture ends with, which the program never writes).
TEST(CBProfileFile, AStationOnTheDefaultModelSavesTheBytesOfAnEarlierFile) {
    std::ifstream file(KESTROVA_PROFILE_FIXTURE_DIR "/defaults.json", std::ios::binary);
    ASSERT_TRUE(file.is_open());
    const std::string earlier{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const CBProfile loaded = CBProfile::decoded(earlier);
    CBStation station;
    station.apply(loaded);
    EXPECT_EQ(station.predictionModel, CBPredictionModel::cbLineOfSight);
    EXPECT_EQ(station.setup().prediction, CBPredictionSettings{});
    const auto saved = station.profile(loaded.name, loaded.savedAt, std::nullopt);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->encoded(), earlier.substr(0, earlier.find_last_not_of('\n') + 1));
}

TEST(CBProfileFile, PredictionSettingsAreSavedWhenTheyAreNotTheDefault) {
    struct Case {
        const char* name;
        CBPredictionModel model;
        CBGround ground;
        CBRadioClimate climate;
        std::vector<std::string> keys;  // the keys added to the default station's twenty
    };
    const Case cases[] = {
        {"defaults", CBPredictionModel::cbLineOfSight, CBGround::average, CBRadioClimate::continentalTemperate, {}},
        {"model only", CBPredictionModel::longleyRice, CBGround::average, CBRadioClimate::continentalTemperate,
         {"predictionModel"}},
        {"all three", CBPredictionModel::longleyRice, CBGround::seaWater, CBRadioClimate::maritimeTemperateOverSea,
         {"ground", "predictionModel", "radioClimate"}},
        {"ground kept on the CB model", CBPredictionModel::cbLineOfSight, CBGround::poor,
         CBRadioClimate::continentalTemperate, {"ground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBStation station;
        station.predictionModel = c.model;
        station.ground = c.ground;
        station.climate = c.climate;
        const std::string text = station.profile("CBProfile", fixedSavedAt, std::nullopt)->encoded();
        const auto keys = keysInFileOrder(text);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        EXPECT_EQ(keys.size(), 20u + c.keys.size());
        const auto json = nlohmann::json::parse(text);
        for (const std::string& key : c.keys) EXPECT_TRUE(json.contains(key)) << key;

        CBStation reloaded;
        reloaded.ground = CBGround::good;  // a load sets every prediction setting, present or not
        reloaded.apply(CBProfile::decoded(text));
        EXPECT_EQ(reloaded, station);
    }
    CBStation itm;
    itm.predictionModel = CBPredictionModel::longleyRice;
    itm.ground = CBGround::freshWater;
    itm.climate = CBRadioClimate::equatorial;
    EXPECT_THAT(itm.profile("CBProfile", fixedSavedAt, std::nullopt)->encoded(),
                HasSubstr("  \"ground\": \"freshWater\",\n  \"latitude\""));
    const auto json = nlohmann::json::parse(itm.profile("CBProfile", fixedSavedAt, std::nullopt)->encoded());
    EXPECT_EQ(json["predictionModel"], "longleyRice");
    EXPECT_EQ(json["radioClimate"], "equatorial");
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
    json["predictionModel"] = nullptr;
    json["ground"] = nullptr;
    json["latitude"] = 36;       // an integer is a number too
    json["channelNumber"] = 7.0;  // a whole number written with a fraction
    const CBProfile profile = CBProfile::decoded(json.dump());
    EXPECT_FALSE(profile.receiverPolarization.has_value());
    EXPECT_FALSE(profile.dipoleAxisBearingDegrees.has_value());
    EXPECT_FALSE(profile.bandMetrics.has_value());
    EXPECT_FALSE(profile.predictionModel.has_value());
    EXPECT_FALSE(profile.ground.has_value());
    EXPECT_FALSE(profile.radioClimate.has_value());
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
        {"model by its command name", "predictionModel", "itm", "predictionModel"},
        {"model by its display name", "predictionModel", "Longley\u2013Rice (ITM)", "predictionModel"},
        {"ground with a blank", "ground", "sea water", "ground"},
        {"ground as a number", "ground", 15, "ground"},
        {"climate by ITM's number", "radioClimate", 5, "radioClimate"},
        {"climate capitalised", "radioClimate", "Desert", "radioClimate"},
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
