#include "session/BatchStations.h"
#include "session/CommandLine.h"

#include "cb/CBBandPlans.h"
#include "session/CBProfileDocument.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

TEST(BandPlanCommandLine, TheChannelIsOneOfThePlansAndThePlanIsTakenFirst) {
    struct Case {
        std::vector<std::string> arguments;
        CBBandPlan plan;
        std::optional<CBChannel> channel;  // none: refused with `refusal`
        std::string refusal;
    };
    const Case cases[] = {
        {{"--band-plan", "cept"}, CBBandPlan::cept, CBChannel{19, 27.185}, ""},
        {{"--channel", "41", "--band-plan", "de80"}, CBBandPlan::de80, CBChannel{41, 26.565}, ""},
        {{"--band-plan=de80", "--channel=80"}, CBBandPlan::de80, CBChannel{80, 26.955}, ""},
        {{"--band-plan", "uk"}, CBBandPlan::uk, CBChannel{19, 27.78125, "UK"}, ""},
        {{"--band-plan", "uk", "--channel", "9"}, CBBandPlan::uk, CBChannel{9, 27.68125, "UK"}, ""},
        {{"--band-plan", "uk", "--channel", "UK19"}, CBBandPlan::uk, CBChannel{19, 27.78125, "UK"}, ""},
        {{"--band-plan", "uk", "--channel", "CEPT19"}, CBBandPlan::uk, CBChannel{19, 27.185, "CEPT"}, ""},
        {{"--band-plan", "pl", "--channel", "19"}, CBBandPlan::pl, CBChannel{19, 27.180}, ""},
        {{"--band-plan", "au", "--channel", "9"}, CBBandPlan::au, CBChannel{9, 27.065}, ""},
        {{"--band-plan", "de80", "--channel", "81"}, CBBandPlan::de80, std::nullopt,
         "--channel needs a channel of the Germany (80 channels) band plan, 1 to 80, not \"81\""},
        {{"--band-plan", "uk", "--channel", "CEPT41"}, CBBandPlan::uk, std::nullopt,
         "--channel needs a channel of the United Kingdom (27/81 + CEPT) band plan, 1 to 40 (UK), UK1 to UK40 or "
         "CEPT1 to CEPT40, not \"CEPT41\""},
        {{"--band-plan", "cept", "--channel", "CEPT19"}, CBBandPlan::cept, std::nullopt,
         "--channel needs a channel of the Europe (CEPT) band plan, 1 to 40, not \"CEPT19\""},
        {{"--channel", "UK19"}, CBBandPlan::us, std::nullopt, "--channel needs a CB channel from 1 to 40, not \"UK19\""},
        {{"--band-plan", "de"}, CBBandPlan::us, std::nullopt, "unknown value \"de\" for --band-plan"},
        {{"--band-plan", "US"}, CBBandPlan::us, std::nullopt, "unknown value \"US\" for --band-plan"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& argument : c.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        try {
            const CBStation station = parseCommandLine(c.arguments).station;
            ASSERT_TRUE(c.channel) << "accepted";
            EXPECT_EQ(station.bandPlan, c.plan);
            EXPECT_EQ(station.setup().channel, *c.channel);
        } catch (const CommandLineError& error) {
            EXPECT_FALSE(c.channel) << error.what();
            EXPECT_EQ(error.reason, c.refusal);
        }
    }
}

TEST(BandPlanCommandLine, AProfilesPlanIsKeptOrReplaced) {
    testing::ScratchFolder folder;
    CBStation german;
    german.selectBandPlan(CBBandPlan::de80);
    ASSERT_TRUE(german.selectChannel("41"));
    const auto file = folder.path() / "german.json";
    CBProfileDocument{*german.profile("German", {}, std::nullopt)}.write(file);

    EXPECT_EQ(parseCommandLine({"--profile", file.string()}).station.setup().channel, (CBChannel{41, 26.565}));
    const CBStation polish = parseCommandLine({"--profile", file.string(), "--band-plan", "pl"}).station;
    EXPECT_EQ(polish.bandPlan, CBBandPlan::pl);
    EXPECT_EQ(polish.setup().channel, (CBChannel{19, 27.180})) << "Poland has no channel 41";
}

TEST(BandPlanCommandLine, ABatchRowsBandPlanColumnIsItsOption) {
    const auto stations = batchStations(CsvText::parse("name,lat,lon,band_plan,channel\n"
                                                       "Berlin,52.5,13.4,de80,41\n"
                                                       "Leeds,53.8,-1.5,uk,CEPT19\n"
                                                       "Reno,39.5,-119.8,,\n"),
                                        false);
    ASSERT_EQ(stations.size(), 3u);
    EXPECT_EQ(stations[0].arguments, (std::vector<std::string>{"--lat", "52.5", "--lon", "13.4", "--band-plan",
                                                                "de80", "--channel", "41"}));
    EXPECT_EQ(parseCommandLine(stations[1].arguments).station.setup().channel, (CBChannel{19, 27.185, "CEPT"}));
    EXPECT_EQ(parseCommandLine(stations[2].arguments).station.bandPlan, CBBandPlan::us);
}

}  // namespace
}  // namespace kestrova
