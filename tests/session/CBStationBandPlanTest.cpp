#include "ProfileFixtures.h"
#include "cb/CBBandPlans.h"
#include "session/CBProfile.h"
#include "session/CBProfileError.h"
#include "session/CBStation.h"
#include "session/ContactEmail.h"
#include "session/MailtoURL.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using testing::fixedSavedAt;

CBStation stationOn(CBBandPlan plan, const char* key) {
    CBStation station;
    station.selectBandPlan(plan);
    EXPECT_TRUE(station.selectChannel(key)) << key;
    return station;
}

std::string encodedProfile(const CBStation& station) {
    return station.profile("CBProfile", fixedSavedAt, std::nullopt)->encoded();
}

// The station's summary line that starts with `start`, or "".
std::string summaryLine(const CBStation& station, const std::string& start) {
    const std::string text = *station.summaryText(std::nullopt);
    const auto at = text.find("\n" + start);
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(CBStationBandPlan, EachPlanSavesWhatDiffersRunsOnItsFrequencyAndNamesIt) {
    struct Row {
        CBBandPlan plan;
        const char* key;
        double frequencyMHz;
        nlohmann::json bandPlan;    // null: not saved
        nlohmann::json channelSet;  // null: not saved
        const char* planLine;       // "": none
        const char* channelLine;
    };
    const Row rows[] = {
        {CBBandPlan::us, "9", 27.065, nullptr, nullptr, "", "Channel: Channel 9 \u2014 27.065 MHz"},
        {CBBandPlan::cept, "19", 27.185, "cept", nullptr, "Band plan: Europe (CEPT)",
         "Channel: Channel 19 \u2014 27.185 MHz"},
        {CBBandPlan::de80, "41", 26.565, "de80", nullptr, "Band plan: Germany (80 channels)",
         "Channel: Channel 41 \u2014 26.565 MHz"},
        {CBBandPlan::uk, "UK19", 27.78125, "uk", nullptr, "Band plan: United Kingdom (27/81 + CEPT)",
         "Channel: UK 19 \u2014 27.78125 MHz"},
        {CBBandPlan::uk, "CEPT19", 27.185, "uk", "CEPT", "Band plan: United Kingdom (27/81 + CEPT)",
         "Channel: CEPT 19 \u2014 27.185 MHz"},
        {CBBandPlan::pl, "19", 27.180, "pl", nullptr, "Band plan: Poland", "Channel: Channel 19 \u2014 27.180 MHz"},
        {CBBandPlan::au, "16", 27.155, "au", nullptr, "Band plan: Australia (HF CB)",
         "Channel: Channel 16 \u2014 27.155 MHz"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.plan)) + " " + row.key);
        const CBStation station = stationOn(row.plan, row.key);
        EXPECT_EQ(station.setup().channel.frequencyMHz, row.frequencyMHz);
        EXPECT_EQ(station.setup().bandPlan, row.plan);
        EXPECT_EQ(station.siteParameters()->frequencyMHz, row.frequencyMHz) << "what every model is given";

        const auto json = nlohmann::json::parse(encodedProfile(station));
        EXPECT_EQ(json.value("bandPlan", nlohmann::json()), row.bandPlan);
        EXPECT_EQ(json.value("channelSet", nlohmann::json()), row.channelSet);
        CBStation reloaded;
        EXPECT_TRUE(reloaded.apply(CBProfile::decoded(json.dump())).empty());
        EXPECT_EQ(reloaded, station);

        EXPECT_EQ(summaryLine(station, "Band plan: "), row.planLine);
        EXPECT_EQ(summaryLine(station, "Channel: "), row.channelLine);
        const auto draft = ContactEmail::draft(station, std::nullopt, "contact@example.org");
        EXPECT_EQ(draft.url, MailtoURL::make("contact@example.org", "Kestrova results", *station.summaryText(std::nullopt)))
            << "the email carries the same summary";
    }
    EXPECT_EQ(encodedProfile(stationOn(CBBandPlan::us, "19")), encodedProfile(CBStation{}))
        << "the US plan saves as before there were plans";
}

TEST(CBStationBandPlan, ChoosingAPlanKeepsAChannelItHas) {
    struct Row {
        CBBandPlan from;
        const char* key;
        CBBandPlan to;
        CBChannel used;
    };
    const Row rows[] = {
        {CBBandPlan::us, "9", CBBandPlan::de80, {9, 27.065}},
        {CBBandPlan::de80, "41", CBBandPlan::cept, {19, 27.185}},
        {CBBandPlan::de80, "41", CBBandPlan::uk, {19, 27.78125, "UK"}},
        {CBBandPlan::uk, "CEPT9", CBBandPlan::cept, {19, 27.185}},
        {CBBandPlan::uk, "UK9", CBBandPlan::pl, {9, 27.060}},
        {CBBandPlan::cept, "23", CBBandPlan::pl, {23, 27.250}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.from)) + " " + row.key + " to " + std::string(rawValue(row.to)));
        CBStation station = stationOn(row.from, row.key);
        station.selectBandPlan(row.to);
        EXPECT_EQ(station.setup().channel, row.used);
        EXPECT_EQ(station.channelSet, CBBandPlans::setOf(row.to, row.used));
    }
    CBStation station = stationOn(CBBandPlan::de80, "41");
    const CBStation before = station;
    EXPECT_FALSE(station.selectChannel("81"));
    EXPECT_FALSE(station.selectChannel("CEPT19"));
    EXPECT_EQ(station, before) << "a refused key changes nothing";
}

TEST(CBStationBandPlan, LoadedPlansAndChannelsOutsideTheTablesFallBackWithASentence) {
    struct Row {
        const char* name;
        nlohmann::json bandPlan;
        nlohmann::json channelSet;
        std::int64_t channelNumber;
        CBBandPlan plan;
        CBChannel used;
        std::vector<std::string> notes;
    };
    const Row rows[] = {
        {"unknown plan", "fr", nullptr, 19, CBBandPlan::us, {19, 27.185},
         {"Band plan \"fr\" is not known: using US (FCC)."}},
        {"unknown plan and channel", "", nullptr, 45, CBBandPlan::us, {19, 27.185},
         {"Band plan \"\" is not known: using US (FCC).", "Channel 45 is not a CB channel: using channel 19."}},
        {"channel beyond the plan", "de80", nullptr, 81, CBBandPlan::de80, {19, 27.185},
         {"Channel 81 is not in the Germany (80 channels) band plan: using channel 19."}},
        {"unknown set", "uk", "FR", 19, CBBandPlan::uk, {19, 27.78125, "UK"},
         {"Channel FR 19 is not in the United Kingdom (27/81 + CEPT) band plan: using UK 19."}},
        {"a set in a plan of one", "cept", "CEPT", 19, CBBandPlan::cept, {19, 27.185},
         {"Channel CEPT 19 is not in the Europe (CEPT) band plan: using channel 19."}},
        {"a set on the US plan", nullptr, "UK", 19, CBBandPlan::us, {19, 27.185},
         {"Channel UK 19 is not in the US (FCC) band plan: using channel 19."}},
        {"the set in any case", "uk", "cept", 40, CBBandPlan::uk, {40, 27.405, "CEPT"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        nlohmann::json json = nlohmann::json::parse(encodedProfile(CBStation{}));
        json["bandPlan"] = row.bandPlan;
        json["channelSet"] = row.channelSet;
        json["channelNumber"] = row.channelNumber;
        CBStation station;
        EXPECT_EQ(station.apply(CBProfile::decoded(json.dump())), row.notes);
        EXPECT_EQ(station.bandPlan, row.plan);
        EXPECT_EQ(station.channelNumber, row.channelNumber) << "kept as saved";
        EXPECT_EQ(station.setup().channel, row.used);
    }
    for (const char* key : {"bandPlan", "channelSet"}) {
        nlohmann::json json = nlohmann::json::parse(encodedProfile(CBStation{}));
        json[key] = 7;
        try {
            (void)CBProfile::decoded(json.dump());
            ADD_FAILURE() << key << " as a number was read";
        } catch (const CBProfileError& error) {
            EXPECT_STREQ(error.what(), ("The value of \"" + std::string(key) + "\" must be a string.").c_str());
        }
    }
}

}  // namespace
}  // namespace kestrova
