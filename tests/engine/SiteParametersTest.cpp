/*
 * Pins the behaviour of the station record and its model type that other code and stored data can
 * rely on: the texts of the models, the radiated power in dBm, equality, and the JSON form. Most
 * tests start from the one fully filled station(), change a copy and compare. The JSON tests go
 * both ways, first a round trip through the exact expected document, then decoding of documents
 * each spoiled in one place.
 */
#include "engine/SiteParameters.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace kestrova {
namespace {

// The values are repeated in the JSON text further down, so a change here has to be made there
// too.
SiteParameters station() {
    return SiteParameters{
        .location = {36.578581, -118.291995},
        .antennaHeightAboveGroundMeters = 10.0,
        .antennaGainDbi = 0.0,
        .transmitPowerWatts = 4.0,
        .frequencyMHz = 27.185,
        .maxAnalysisRangeKm = 30.0,
        .propagationModel = PropagationModelType::terrainDiffraction,
        .receiverHeightAboveGroundMeters = 2.0,
        .receiverAntennaGainDbi = -1.5,
    };
}

TEST(PropagationModelType, RawValuesAreTheStableTexts) {
    // Must hold before the element access below; the order of the cases is fixed as well as their
    // number.
    ASSERT_EQ(PropagationModelTypes::allCases.size(), 2u);
    EXPECT_EQ(PropagationModelTypes::allCases[0], PropagationModelType::simpleLineOfSight);
    EXPECT_EQ(rawValue(PropagationModelType::simpleLineOfSight), "simpleLineOfSight");
    EXPECT_EQ(rawValue(PropagationModelType::terrainDiffraction), "terrainDiffraction");
    for (auto type : PropagationModelTypes::allCases) {
        EXPECT_EQ(fromRawValue<PropagationModelType>(rawValue(type)), type);
    }
    for (auto type : PropagationModelTypes::allCases) {
        const nlohmann::json json = type;
        EXPECT_EQ(json, nlohmann::json(std::string(rawValue(type))));
        EXPECT_EQ(json.get<PropagationModelType>(), type);
    }
    // Matching is exact: wrong case, a trailing space, an empty text and a partial name all fail.
    // The plain lookup reports this as nullopt, JSON decoding as an exception.
    for (const char* text : {"SimpleLineOfSight", "simpleLineOfSight ", "", "terrain"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRawValue<PropagationModelType>(text), std::nullopt);
        EXPECT_THROW(nlohmann::json(text).get<PropagationModelType>(), nlohmann::json::exception);
    }
}

TEST(SiteParameters, EirpIsWattsInDbmPlusAntennaGain) {
    struct Case {
        double watts, gainDbi, dbm;
    };
    const Case cases[] = {{4, 0, 36.0206}, {4, 3, 39.0206}, {1, 0, 30.0}, {12, -2.5, 38.2918}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.watts) + " W " + std::to_string(c.gainDbi) + " dBi");
        auto p = station();
        p.transmitPowerWatts = c.watts;
        p.antennaGainDbi = c.gainDbi;
        EXPECT_NEAR(p.eirpDbm(), c.dbm, 1e-4);
    }
}

// Each edit changes a single field to a value that station() does not have. A new field needs an
// edit of its own here, otherwise leaving it out of the comparison would go unnoticed.
TEST(SiteParameters, EqualityCoversEveryField) {
    const auto base = station();
    EXPECT_EQ(base, station());
    const std::function<void(SiteParameters&)> edits[] = {
        [](SiteParameters& p) { p.location.longitude += 1e-9; },
        [](SiteParameters& p) { p.antennaHeightAboveGroundMeters = 11; },
        [](SiteParameters& p) { p.antennaGainDbi = 0.5; },
        [](SiteParameters& p) { p.transmitPowerWatts = 5; },
        [](SiteParameters& p) { p.frequencyMHz = 27.405; },
        [](SiteParameters& p) { p.maxAnalysisRangeKm = 31; },
        [](SiteParameters& p) { p.propagationModel = PropagationModelType::simpleLineOfSight; },
        [](SiteParameters& p) { p.receiverHeightAboveGroundMeters = 1.5; },
        [](SiteParameters& p) { p.receiverAntennaGainDbi = 0; },
    };
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE("field " + std::to_string(i));
        // Starts from a fresh copy each time, so that an earlier edit cannot hide a field that is
        // not compared.
        auto edited = base;
        edits[i](edited);
        EXPECT_NE(edited, base);
    }
}

// Compares whole JSON objects, so a renamed, missing or additional key fails while the order of
// the keys does not matter.
TEST(SiteParameters, JsonHasTheNineFieldNamesAndRoundTrips) {
    const nlohmann::json json = station();
    EXPECT_EQ(json, nlohmann::json::parse(R"({
        "location": {"latitude": 36.578581, "longitude": -118.291995},
        "antennaHeightAboveGroundMeters": 10.0, "antennaGainDbi": 0.0, "transmitPowerWatts": 4.0,
        "frequencyMHz": 27.185, "maxAnalysisRangeKm": 30.0, "propagationModel": "terrainDiffraction",
        "receiverHeightAboveGroundMeters": 2.0, "receiverAntennaGainDbi": -1.5})"));
    EXPECT_EQ(json.get<SiteParameters>(), station());
}

TEST(SiteParameters, JsonDecodingFailsOnAnyMissingKeyWrongTypeOrUnknownModel) {
    const nlohmann::json good = station();
    std::vector<std::pair<std::string, nlohmann::json>> broken;
    // Takes the keys from the encoded station, so a field added to the JSON is covered without a
    // change here.
    for (const auto& [key, value] : good.items()) {
        auto missing = good;
        missing.erase(key);
        broken.emplace_back("missing " + key, missing);
        auto wrongType = good;
        // An empty array is neither a number, a text nor an object, so it is the wrong type for
        // every field.
        wrongType[key] = nlohmann::json::array();
        broken.emplace_back("array for " + key, wrongType);
    }
    for (const char* model : {"SimpleLineOfSight", "cbLineOfSight", ""}) {
        auto unknown = good;
        unknown["propagationModel"] = model;
        broken.emplace_back(std::string("model ") + model, unknown);
    }
    // The model must be given as its text; a number is not accepted in its place.
    auto numericModel = good;
    numericModel["propagationModel"] = 0;
    broken.emplace_back("numeric model", numericModel);
    auto textNumber = good;
    // A number written as text must be refused, not converted.
    textNumber["frequencyMHz"] = "27.185";
    broken.emplace_back("frequency as text", textNumber);

    for (const auto& [name, json] : broken) {
        SCOPED_TRACE(name);
        // The common base class is expected because the library reports a missing key and a wrong
        // type with different exception types.
        EXPECT_THROW(json.get<SiteParameters>(), nlohmann::json::exception);
    }
}

}  // namespace
}  // namespace kestrova
