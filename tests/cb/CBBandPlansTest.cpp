#include "cb/CBBandPlans.h"
#include "cb/CBChannels.h"
#include "cb/CBPowerNotices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace kestrova {
namespace {

TEST(CBBandPlanTest, RawValuesAndNames) {
    const std::pair<CBBandPlan, const char*> rows[] = {
        {CBBandPlan::us, "US (FCC)"},
        {CBBandPlan::cept, "Europe (CEPT)"},
        {CBBandPlan::de80, "Germany (80 channels)"},
        {CBBandPlan::uk, "United Kingdom (27/81 + CEPT)"},
        {CBBandPlan::pl, "Poland"},
        {CBBandPlan::au, "Australia (HF CB)"},
    };
    const char* raw[] = {"us", "cept", "de80", "uk", "pl", "au"};
    ASSERT_EQ(allCases<CBBandPlan>().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(raw[i]);
        EXPECT_EQ(allCases<CBBandPlan>()[i], rows[i].first);
        EXPECT_EQ(rawValue(rows[i].first), raw[i]);
        EXPECT_EQ(fromRawValue<CBBandPlan>(raw[i]), rows[i].first);
        EXPECT_EQ(displayName(rows[i].first), rows[i].second);
        EXPECT_EQ(CBBandPlans::plan(rows[i].first).plan, rows[i].first) << "each plan has its row";
    }
    EXPECT_EQ(fromRawValue<CBBandPlan>("US"), std::nullopt);
    EXPECT_EQ(fromRawValue<CBBandPlan>("de"), std::nullopt);
}

TEST(CBBandPlanTest, TheUSPlanIsTheFortyChannelsExactly) {
    const auto channels = CBBandPlans::channels(CBBandPlan::us);
    ASSERT_EQ(channels.size(), CBChannels::all.size());
    for (std::size_t i = 0; i < channels.size(); ++i) EXPECT_EQ(channels[i], CBChannels::all[i]);
    EXPECT_EQ(CBBandPlans::defaultChannel(CBBandPlan::us), CBChannels::defaultChannel);
    // CEPT and Australia share the US frequencies; their numbers mean the same channels.
    EXPECT_EQ(CBBandPlans::channels(CBBandPlan::cept), channels);
    EXPECT_EQ(CBBandPlans::channels(CBBandPlan::au), channels);
}

TEST(CBBandPlanTest, ChannelsAndFrequenciesOfEachPlan) {
    struct Row {
        CBBandPlan plan;
        const char* set;
        std::int64_t number;
        std::optional<double> frequencyMHz;  // none: the plan has no such channel
    };
    const Row rows[] = {
        {CBBandPlan::us, "", 23, 27.255},      {CBBandPlan::us, "", 41, std::nullopt},
        {CBBandPlan::us, "", 0, std::nullopt}, {CBBandPlan::cept, "", 19, 27.185},
        {CBBandPlan::cept, "CEPT", 19, std::nullopt},  // a plan of one set has no named set
        {CBBandPlan::de80, "", 1, 26.965},     {CBBandPlan::de80, "", 40, 27.405},
        {CBBandPlan::de80, "", 41, 26.565},    {CBBandPlan::de80, "", 60, 26.755},
        {CBBandPlan::de80, "", 80, 26.955},    {CBBandPlan::de80, "", 81, std::nullopt},
        {CBBandPlan::uk, "", 1, 27.60125},     {CBBandPlan::uk, "UK", 19, 27.78125},
        {CBBandPlan::uk, "uk", 40, 27.99125},  {CBBandPlan::uk, "CEPT", 19, 27.185},
        {CBBandPlan::uk, "cept", 23, 27.255},  {CBBandPlan::uk, "", 41, std::nullopt},
        {CBBandPlan::uk, "CEPT", 41, std::nullopt}, {CBBandPlan::uk, "FR", 19, std::nullopt},
        {CBBandPlan::pl, "", 1, 26.960},       {CBBandPlan::pl, "", 19, 27.180},
        {CBBandPlan::pl, "", 23, 27.250},      {CBBandPlan::pl, "", 40, 27.400},
        {CBBandPlan::au, "", 9, 27.065},       {CBBandPlan::au, "", 40, 27.405},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.plan)) + " " + row.set + std::to_string(row.number));
        const auto channel = CBBandPlans::channel(row.plan, row.set, row.number);
        ASSERT_EQ(channel.has_value(), row.frequencyMHz.has_value());
        if (channel) {
            EXPECT_EQ(channel->number, row.number);
            EXPECT_EQ(channel->frequencyMHz, *row.frequencyMHz) << "the nearest double, exactly";
        }
    }

    struct Size {
        CBBandPlan plan;
        std::size_t channels;
        CBChannel defaultChannel;
    };
    const Size sizes[] = {
        {CBBandPlan::us, 40, {19, 27.185}},   {CBBandPlan::cept, 40, {19, 27.185}},
        {CBBandPlan::de80, 80, {19, 27.185}}, {CBBandPlan::uk, 80, {19, 27.78125, "UK"}},
        {CBBandPlan::pl, 40, {19, 27.180}},   {CBBandPlan::au, 40, {19, 27.185}},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(rawValue(size.plan));
        const auto channels = CBBandPlans::channels(size.plan);
        EXPECT_EQ(channels.size(), size.channels);
        std::set<double> frequencies;
        for (const CBChannel& channel : channels) frequencies.insert(channel.frequencyMHz);
        EXPECT_EQ(frequencies.size(), channels.size()) << "every channel has its own frequency";
        EXPECT_EQ(CBBandPlans::defaultChannel(size.plan), size.defaultChannel);
    }
    const auto uk = CBBandPlans::channels(CBBandPlan::uk);
    EXPECT_EQ(uk.front(), (CBChannel{1, 27.60125, "UK"})) << "the UK set first";
    EXPECT_EQ(uk.back(), (CBChannel{40, 27.405, "CEPT"}));
}

TEST(CBBandPlanTest, NamesShowTheSetAndUsesHaveASentence) {
    struct Row {
        CBBandPlan plan;
        CBChannel channel;
        const char* name;
        const char* use;
    };
    const Row rows[] = {
        {CBBandPlan::us, {19, 27.185}, "Channel 19 \u2014 27.185 MHz", ""},
        {CBBandPlan::us, {9, 27.065}, "Channel 9 \u2014 27.065 MHz", ""},
        {CBBandPlan::uk, {19, 27.78125, "UK"}, "UK 19 \u2014 27.78125 MHz", ""},
        {CBBandPlan::uk, {19, 27.185, "CEPT"}, "CEPT 19 \u2014 27.185 MHz", ""},
        {CBBandPlan::uk, {1, 27.60125, "UK"}, "UK 1 \u2014 27.60125 MHz", ""},
        {CBBandPlan::de80, {41, 26.565}, "Channel 41 \u2014 26.565 MHz", ""},
        {CBBandPlan::pl, {19, 27.18}, "Channel 19 \u2014 27.180 MHz", ""},
        {CBBandPlan::au, {9, 27.065}, "Channel 9 \u2014 27.065 MHz", "Channel 9 is the emergency channel."},
        {CBBandPlan::au, {11, 27.085}, "Channel 11 \u2014 27.085 MHz", "Channel 11 is the AM calling channel."},
        {CBBandPlan::au, {16, 27.155}, "Channel 16 \u2014 27.155 MHz", "Channel 16 is the SSB calling channel."},
        {CBBandPlan::au, {19, 27.185}, "Channel 19 \u2014 27.185 MHz", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.channel.displayName(), row.name);
        EXPECT_EQ(CBBandPlans::useSentence(row.plan, row.channel), row.use);
    }
}

TEST(CBBandPlanTest, KeysAsTheCommandTakesThem) {
    struct Row {
        CBBandPlan plan;
        const char* key;
        std::optional<CBChannel> channel;
    };
    const Row rows[] = {
        {CBBandPlan::us, "19", CBChannel{19, 27.185}},
        {CBBandPlan::us, "40", CBChannel{40, 27.405}},
        {CBBandPlan::us, "41", std::nullopt},
        {CBBandPlan::us, "UK19", std::nullopt},
        {CBBandPlan::de80, "80", CBChannel{80, 26.955}},
        {CBBandPlan::uk, "19", CBChannel{19, 27.78125, "UK"}},
        {CBBandPlan::uk, "UK19", CBChannel{19, 27.78125, "UK"}},
        {CBBandPlan::uk, "CEPT19", CBChannel{19, 27.185, "CEPT"}},
        {CBBandPlan::uk, "cept 19", CBChannel{19, 27.185, "CEPT"}},
        {CBBandPlan::uk, "CEPT41", std::nullopt},
        {CBBandPlan::uk, "CEPT", std::nullopt},
        {CBBandPlan::uk, "CEPT  19", std::nullopt},
        {CBBandPlan::uk, "19CEPT", std::nullopt},
        {CBBandPlan::uk, "", std::nullopt},
        {CBBandPlan::pl, "+5", std::nullopt},
        {CBBandPlan::pl, "-1", std::nullopt},
        {CBBandPlan::pl, "99999999999999999999", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.plan)) + " \"" + row.key + "\"");
        EXPECT_EQ(CBBandPlans::channelByKey(row.plan, row.key), row.channel);
    }
    // Every channel's key reads back as the channel.
    for (const CBBandPlan plan : allCases<CBBandPlan>()) {
        for (const CBChannel& channel : CBBandPlans::channels(plan)) {
            EXPECT_EQ(CBBandPlans::channelByKey(plan, CBBandPlans::key(channel)), channel);
        }
    }
    EXPECT_EQ(CBBandPlans::key({19, 27.185, "CEPT"}), "CEPT19");
    EXPECT_EQ(CBBandPlans::key({19, 27.185}), "19");

    EXPECT_EQ(CBBandPlans::keyRange(CBBandPlan::us), "1 to 40");
    EXPECT_EQ(CBBandPlans::keyRange(CBBandPlan::de80), "1 to 80");
    EXPECT_EQ(CBBandPlans::keyRange(CBBandPlan::uk), "1 to 40 (UK), UK1 to UK40 or CEPT1 to CEPT40");
}

TEST(CBPowerNoticesTest, LimitAndModeUnderEachPlan) {
    struct Row {
        CBBandPlan plan;
        const char* key;
        CBPowerMode mode;
        double watts;
        std::optional<std::string> limit;
        std::optional<std::string> mode_;
    };
    const auto am = CBPowerMode::amCarrier;
    const auto ssb = CBPowerMode::ssbPEP;
    const auto none = std::nullopt;
    const Row rows[] = {
        {CBBandPlan::us, "19", am, 5.0, "5 W is above the FCC Part 95 CB limit of 4 W carrier.", none},
        {CBBandPlan::us, "19", ssb, 12.5, "12.5 W is above the FCC Part 95 CB limit of 12 W PEP.", none},
        {CBBandPlan::us, "19", am, 4.0, none, none},
        {CBBandPlan::cept, "19", am, 10.0, "10 W is above the CEPT CB limit of 4 W (AM/FM).", none},
        {CBBandPlan::cept, "19", ssb, 15.0, "15 W is above the CEPT CB limit of 12 W PEP (SSB).", none},
        {CBBandPlan::cept, "19", ssb, 12.0, none, none},
        {CBBandPlan::de80, "40", ssb, 13.0, "13 W is above the German CB limit of 12 W PEP (SSB).", none},
        {CBBandPlan::de80, "41", am, 5.0, "5 W is above the German CB limit of 4 W (FM).",
         "AM is not allowed on German channel 41: FM only."},
        {CBBandPlan::de80, "80", ssb, 20.0, none, "SSB is not allowed on German channel 80: FM only."},
        {CBBandPlan::uk, "UK19", am, 4.0, none, "AM is not allowed on UK 19: FM only."},
        {CBBandPlan::uk, "UK19", ssb, 20.0, none, "SSB is not allowed on UK 19: FM only."},
        {CBBandPlan::uk, "CEPT19", am, 5.0, "5 W is above the UK CB limit of 4 W (AM/FM).", none},
        {CBBandPlan::uk, "CEPT19", ssb, 12.0, none, none},
        {CBBandPlan::pl, "19", am, 4.5, "4.5 W is above the Polish CB limit of 4 W (AM/FM).", none},
        {CBBandPlan::au, "19", am, 5.0, "5 W is above the Australian CB limit of 4 W (AM).",
         "FM is not allowed on Australian channel 19: AM and SSB only."},
        {CBBandPlan::au, "9", ssb, 12.0, none, none},
        {CBBandPlan::au, "11", ssb, 5.0, none, "SSB is not allowed on Australian channel 11, the AM calling channel: AM only."},
        {CBBandPlan::au, "16", am, 4.0, none,
         "AM and FM are not allowed on Australian channel 16, the SSB calling channel: SSB only."},
        {CBBandPlan::au, "16", ssb, 13.0, "13 W is above the Australian CB limit of 12 W PEP (SSB).", none},
        {CBBandPlan::de80, "41", CBPowerMode::custom, 1000.0, none, none},
        {CBBandPlan::uk, "UK19", CBPowerMode::custom, 50.0, none, none},
    };
    for (const auto& [plan, sentence] : {
             std::pair{CBBandPlan::us, "FCC Part 95 limits: 4 W carrier (AM/FM), 12 W PEP (SSB)."},
             std::pair{CBBandPlan::de80, "German limits: 4 W (AM/FM), 12 W PEP (SSB)."},
             std::pair{CBBandPlan::au, "Australian limits: 4 W (AM), 12 W PEP (SSB)."},
         }) {
        EXPECT_EQ(limitsSentence(plan), sentence);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.plan)) + " " + row.key + " " + std::string(rawValue(row.mode)) + " "
                     + std::to_string(row.watts));
        const auto channel = CBBandPlans::channelByKey(row.plan, row.key);
        ASSERT_TRUE(channel);
        EXPECT_EQ(limitWarning(row.plan, *channel, row.mode, row.watts), row.limit);
        EXPECT_EQ(modeWarning(row.plan, *channel, row.mode), row.mode_);
    }
}

}  // namespace
}  // namespace kestrova
