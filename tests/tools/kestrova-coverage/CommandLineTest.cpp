#include "session/CommandLine.h"

#include "session/CBProfileDocument.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace kestrova {
namespace {

using ::testing::HasSubstr;

TEST(CommandLine, OptionsOverrideTheSessionDefaultsAsTheWindowWould) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        void (*check)(const CBStation&);
    };
    const Case cases[] = {
        {"no options: the session defaults", {}, [](const CBStation& s) { EXPECT_EQ(s, CBStation{}); }},
        {"base category picks the first base antenna and its mount height",
         {"--category", "base"},
         [](const CBStation& s) {
             EXPECT_EQ(s.selectedAntennaID, "antron99");
             EXPECT_EQ(s.mountHeightMeters, 7.62);
         }},
        {"explicit antenna and mount height win over the category's",
         {"--mount-height-m=3", "--antenna", "horizontalDipole", "--category", "base"},
         [](const CBStation& s) {
             EXPECT_EQ(s.selectedAntennaID, "horizontalDipole");
             EXPECT_EQ(s.mountHeightMeters, 3.0);
         }},
        {"power type sets its default watts", {"--power-mode", "ssbPEP"},
         [](const CBStation& s) { EXPECT_EQ(s.powerWatts, 12.0); }},
        {"explicit watts win over the power type's", {"--power-w", "25", "--power-mode", "ssbPEP"},
         [](const CBStation& s) { EXPECT_EQ(s.powerWatts, 25.0); }},
        {"pasted coordinates are normalised", {"--coordinates", "  10.5,-20 "},
         [](const CBStation& s) {
             EXPECT_EQ(s.latitudeText, "10.500000");
             EXPECT_EQ(s.longitudeText, "-20.000000");
         }},
        {"separate coordinates are kept as typed", {"--lat", "-33.9", "--lon=18.4"},
         [](const CBStation& s) { EXPECT_EQ(s.siteLocation(), (GeoCoordinate{-33.9, 18.4})); }},
        {"every other station field",
         {"--antenna", "custom", "--custom-length-m", "2.5", "--custom-gain-dbi", "1.5", "--gain-basis",
          "manufacturerClaim", "--channel", "40", "--radius-km", "30", "--rx-height-m", "10", "--rx-gain-dbi", "2",
          "--rx-polarization", "horizontal", "--dipole-axis-deg", "45", "--units", "metric", "--callsign", "KST 1",
          "--notes", "roof"},
         [](const CBStation& s) {
             EXPECT_EQ(s.antenna().lengthMeters, 2.5);
             EXPECT_EQ(s.customGainDbi, 1.5);
             EXPECT_EQ(s.gainBasis, CBGainBasis::manufacturerClaim);
             EXPECT_EQ(s.channelNumber, 40);
             EXPECT_EQ(s.maxRangeKm, 30.0);
             EXPECT_EQ(s.receiverHeightMeters, 10.0);
             EXPECT_EQ(s.receiverGainDbi, 2.0);
             EXPECT_EQ(s.receiverPolarization, CBPolarization::horizontal);
             EXPECT_EQ(s.dipoleAxisBearingDegrees, 45.0);
             EXPECT_EQ(s.unitSystem, UnitSystem::metric);
             EXPECT_EQ(s.callsign, "KST 1");
             EXPECT_EQ(s.contactNotes, "roof");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(parseCommandLine(c.arguments).station);
    }
}

TEST(CommandLine, PredictionOptionsChooseTheModelGroundAndClimate) {
    struct Case {
        std::vector<std::string> arguments;
        CBPredictionSettings expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{"--model", "cb-los"}, {}},
        {{"--model=itm"}, {CBPredictionModel::longleyRice, CBGround::average, CBRadioClimate::continentalTemperate}},
        {{"--model", "itm", "--ground", "seaWater", "--climate", "maritimeTemperateOverSea"},
         {CBPredictionModel::longleyRice, CBGround::seaWater, CBRadioClimate::maritimeTemperateOverSea}},
        {{"--ground", "poor", "--climate", "desert"},
         {CBPredictionModel::cbLineOfSight, CBGround::poor, CBRadioClimate::desert}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(parseCommandLine(c.arguments).station.setup().prediction, c.expected);
    }

    // Options win over a loaded profile's choice.
    testing::ScratchFolder folder;
    CBStation saved;
    saved.predictionModel = CBPredictionModel::longleyRice;
    saved.ground = CBGround::good;
    const auto file = folder.path() / "itm.json";
    CBProfileDocument{*saved.profile("CBProfile", {}, std::nullopt)}.write(file);
    EXPECT_EQ(parseCommandLine({"--profile", file.string()}).station.setup().prediction, saved.setup().prediction);
    EXPECT_EQ(parseCommandLine({"--profile", file.string(), "--model", "cb-los", "--ground", "freshWater"})
                  .station.setup()
                  .prediction,
              (CBPredictionSettings{CBPredictionModel::cbLineOfSight, CBGround::freshWater,
                                    CBRadioClimate::continentalTemperate}));
}

TEST(CommandLine, TalkBackOptionsSetTheOtherStationAndTheDirectionOfTheFiles) {
    struct Case {
        std::vector<std::string> arguments;
        CBPowerMode mode;
        double watts;
        SignalDirection direction;
        bool allBands;
    };
    const Case cases[] = {
        {{}, CBPowerMode::amCarrier, 4.0, SignalDirection::heard, false},
        {{"--rx-power-mode", "ssbPEP"}, CBPowerMode::ssbPEP, 12.0, SignalDirection::heard, false},
        {{"--rx-power-w", "25", "--rx-power-mode", "custom"}, CBPowerMode::custom, 25.0, SignalDirection::heard, false},
        // The type's default watts first, then the typed power, whatever the order.
        {{"--rx-power-w=40", "--rx-power-mode=ssbPEP"}, CBPowerMode::ssbPEP, 40.0, SignalDirection::heard, false},
        {{"--direction", "hears"}, CBPowerMode::amCarrier, 4.0, SignalDirection::hears, false},
        {{"--direction=two-way", "--raster", "a.tif", "--raster-bands", "all"}, CBPowerMode::amCarrier, 4.0,
         SignalDirection::twoWay, true},
        {{"--raster", "a.tif", "--raster-bands", "one"}, CBPowerMode::amCarrier, 4.0, SignalDirection::heard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CoverageCommandOptions options = parseCommandLine(c.arguments);
        EXPECT_EQ(options.station.receiverPowerMode, c.mode);
        EXPECT_EQ(options.station.receiverPowerWatts, c.watts);
        EXPECT_EQ(options.station.setup().receiverPowerWatts, c.watts);
        EXPECT_EQ(options.direction, c.direction);
        EXPECT_EQ(options.rasterAllDirections, c.allBands);
    }
}

TEST(CommandLine, ProfileIsLoadedWithTheLoadRulesThenOverridden) {
    testing::ScratchFolder folder;
    CBStation saved;
    saved.selectCategory(CBSetupCategory::base);
    saved.callsign = "KST 19";
    CBProfile profile = *saved.profile("CBProfile", {}, std::nullopt);
    profile.antennaID = "discontinued";
    profile.powerWatts = 1500.0;
    profile.receiverPolarization.reset();
    profile.dipoleAxisBearingDegrees.reset();
    const auto file = folder.path() / "station.json";
    CBProfileDocument{profile}.write(file);

    const CBStation loaded = parseCommandLine({"--profile", file.string(), "--channel", "9"}).station;
    EXPECT_EQ(loaded.category, CBSetupCategory::base);
    EXPECT_EQ(loaded.selectedAntennaID, "antron99");
    EXPECT_EQ(loaded.powerWatts, 1000.0);
    EXPECT_EQ(loaded.receiverPolarization, CBPolarization::vertical);
    EXPECT_EQ(loaded.dipoleAxisBearingDegrees, 90.0);
    EXPECT_EQ(loaded.callsign, "KST 19");
    EXPECT_EQ(loaded.channelNumber, 9);
}

TEST(CommandLine, ChannelIsOneOfTheFortyCBChannels) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> channel;  // none: refused
    };
    const Case cases[] = {
        {"1", 1}, {"19", 19}, {"40", 40},
        {"0", {}}, {"41", {}}, {"-5", {}}, {"99999999999999999999", {}},
        {"19.5", {}}, {"+5", {}}, {"5 ", {}}, {"", {}}, {"ch19", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            const CBStation station = parseCommandLine({"--channel", c.text}).station;
            ASSERT_TRUE(c.channel) << "accepted as channel " << station.channelNumber;
            EXPECT_EQ(station.channelNumber, *c.channel);
            EXPECT_EQ(station.setup().channel.number, *c.channel);
        } catch (const CommandLineError& error) {
            EXPECT_FALSE(c.channel) << error.what();
            EXPECT_EQ(error.reason, "--channel needs a CB channel from 1 to 40, not \"" + c.text + "\"");
        }
    }

    // A saved profile's channel outside the band is loaded as it always was: kept, and run on channel 19.
    testing::ScratchFolder folder;
    CBProfile profile = *CBStation{}.profile("CBProfile", {}, std::nullopt);
    profile.channelNumber = 41;
    const auto file = folder.path() / "channel-41.json";
    CBProfileDocument{profile}.write(file);
    const CBStation loaded = parseCommandLine({"--profile", file.string()}).station;
    EXPECT_EQ(loaded.channelNumber, 41);
    EXPECT_EQ(loaded.setup().channel.number, 19);
    EXPECT_EQ(parseCommandLine({"--profile", file.string(), "--channel", "9"}).station.channelNumber, 9);
    EXPECT_THROW(parseCommandLine({"--profile", file.string(), "--channel", "41"}), CommandLineError);
}

TEST(CommandLine, ContactOptionsAskForAContactCheck) {
    const CoverageCommandOptions plain = parseCommandLine({});
    EXPECT_EQ(plain.contactTarget, std::nullopt);
    EXPECT_FALSE(plain.coverageSampling);

    const CoverageCommandOptions options =
        parseCommandLine({"--to", " 36.7,-118.1 ", "--coverage-sampling", "--path-csv=path.csv"});
    EXPECT_EQ(options.contactTarget, (GeoCoordinate{36.7, -118.1}));
    EXPECT_TRUE(options.coverageSampling);
    EXPECT_EQ(options.pathCSVFile, std::filesystem::path("path.csv"));
    EXPECT_EQ(options.station, CBStation{});
}

TEST(CommandLine, SignalReportsAndTheCalibration) {
    const CoverageCommandOptions plain = parseCommandLine({});
    EXPECT_EQ(plain.reportsFile, std::nullopt);
    EXPECT_EQ(plain.adifSignalField, "RST_RCVD");
    EXPECT_EQ(plain.station.calibrationDb, 0.0);

    const CoverageCommandOptions options = parseCommandLine(
        {"--reports", "log.adi", "--reports-csv=scored.csv", "--adif-signal", "APP_KST_DBM", "--calibration-db", "-4.5"});
    EXPECT_EQ(options.reportsFile, std::filesystem::path("log.adi"));
    EXPECT_EQ(options.reportsCSVFile, std::filesystem::path("scored.csv"));
    EXPECT_EQ(options.adifSignalField, "APP_KST_DBM");
    EXPECT_EQ(options.station.calibrationDb, -4.5);
    EXPECT_EQ(options.station.calibrationReportCount, 0);
    // The calibration goes with a contact check too.
    EXPECT_EQ(parseCommandLine({"--to", "36.7, -118.1", "--calibration-db", "60"}).station.calibrationDb, 60.0);
}

TEST(CommandLine, TerrainFoldersAreKeptInTheOrderGivenForTheRunAndTheContactCheck) {
    EXPECT_TRUE(parseCommandLine({}).terrainFolders.empty());
    const std::vector<std::filesystem::path> folders{"copernicus", "lidar dem", "copernicus"};
    EXPECT_EQ(parseCommandLine({"--terrain-dir", "copernicus", "--terrain-dir=lidar dem", "--terrain-dir",
                                "copernicus"})
                  .terrainFolders,
              folders);
    EXPECT_EQ(parseCommandLine({"--to", "36.7, -118.1", "--terrain-dir", "copernicus"}).terrainFolders,
              std::vector<std::filesystem::path>{"copernicus"});
}

TEST(CommandLine, UnusableCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> arguments;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--bogus"}, "\"--bogus\""},
        {{"station.json"}, "\"station.json\""},
        {{"--category", "Base"}, "\"Base\""},
        {{"--units", "Metric (m, km)"}, "\"Metric (m, km)\""},
        {{"--antenna", "Antron99"}, "\"Antron99\""},
        {{"--power-mode", "pep"}, "\"pep\""},
        {{"--gain-basis", "claim"}, "\"claim\""},
        {{"--rx-polarization", "Vertical"}, "\"Vertical\""},
        {{"--model", "ITM"}, "unknown value \"ITM\" for --model"},
        {{"--model", "longleyRice"}, "unknown value \"longleyRice\" for --model"},
        {{"--model", ""}, "unknown value \"\" for --model"},
        {{"--model"}, "--model needs a value"},
        {{"--ground", "sea water"}, "unknown value \"sea water\" for --ground"},
        {{"--ground", "Average"}, "unknown value \"Average\" for --ground"},
        {{"--climate", "5"}, "unknown value \"5\" for --climate"},
        {{"--climate", "continental temperate"}, "unknown value \"continental temperate\" for --climate"},
        {{"--power-w", "4W"}, "\"4W\""},
        {{"--channel", "19.5"}, "\"19.5\""},
        {{"--channel", "41"}, "--channel needs a CB channel from 1 to 40, not \"41\" (see kestrova-coverage --help)"},
        {{"--radius-km"}, "--radius-km needs a value"},
        {{"--quiet=yes"}, "--quiet"},
        {{"--tile-server", "ftp://tiles.example/"}, "ftp://tiles.example/"},
        {{"--tile-server", "https://tiles.example"}, "https://tiles.example"},
        {{"--tile-server", "https://"}, "\"https://\""},
        {{"--tile-server", "http://"}, "\"http://\""},
        {{"--tile-server", "https:///"}, "\"https:///\""},
        {{"--rx-height-m", "nan"}, "--rx-height-m needs a number, not \"nan\""},
        {{"--radius-km", "inf"}, "\"inf\""},
        {{"--power-w", "-infinity"}, "\"-infinity\""},
        {{"--lat", "36", "--mount-height-m", "NaN"}, "\"NaN\""},
        {{"--dipole-axis-deg", "1e999"}, "\"1e999\""},
        {{"--coordinates", "36.5"}, "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first."},
        {{"--profile", "no-such-profile.json"}, "Couldn't load profile: "},
        {{"--to", "36.5"}, "--to needs \"LAT, LON\""},
        {{"--to", "91, 7"}, "\"91, 7\""},
        {{"--to"}, "--to needs a value"},
        {{"--coverage-sampling"}, "--coverage-sampling and --path-csv go with --to"},
        {{"--path-csv", "path.csv"}, "--coverage-sampling and --path-csv go with --to"},
        {{"--to", "36.7, -118.1", "--geojson", "out.geojson"}, "go with a coverage run"},
        {{"--to", "36.7, -118.1", "--save-profile", "station.json"}, "go with a coverage run"},
        {{"--to", "36.7, -118.1", "--relief", "area.png"}, "go with a coverage run"},
        {{"--to", "36.7, -118.1", "--raster", "heat.tif"}, "go with a coverage run"},
        {{"--to", "36.7, -118.1", "--raster-kmz", "heat.kmz"}, "go with a coverage run"},
        {{"--raster"}, "--raster needs a value"},
        {{"--direction", "both"}, "unknown value \"both\" for --direction"},
        {{"--direction", "twoWay"}, "unknown value \"twoWay\" for --direction"},
        {{"--raster-bands", "3"}, "unknown value \"3\" for --raster-bands"},
        {{"--raster-bands", "all"}, "--raster-bands all goes with --raster"},
        {{"--rx-power-w", "4 W"}, "--rx-power-w needs a number, not \"4 W\""},
        {{"--rx-power-mode", "PEP"}, "unknown value \"PEP\" for --rx-power-mode"},
        {{"--terrain-dir"}, "--terrain-dir needs a value"},
        {{"--terrain-dir="}, "--terrain-dir needs a folder"},
        {{"--reports-csv", "scored.csv"}, "--reports-csv and --adif-signal go with --reports"},
        {{"--adif-signal", "APP_X"}, "--reports-csv and --adif-signal go with --reports"},
        {{"--reports", "log.adi", "--adif-signal="}, "--adif-signal needs an ADIF field name"},
        {{"--to", "36.7, -118.1", "--reports", "drive.csv"}, "--reports goes with a coverage run"},
        {{"--calibration-db", "five"}, "--calibration-db needs a number, not \"five\""},
        {{"--calibration-db", "60.5"}, "--calibration-db needs a number from -60 to 60, not \"60.5\""},
        {{"--calibration-db", "nan"}, "\"nan\""},
        {{"--pattern-file", "beam.ant"}, "--pattern-file goes with --antenna custom"},
        {{"--antenna", "custom", "--pattern-file", "no-such-beam.ant"},
         "Pattern file no-such-beam.ant: not found, or not a file"},
        {{"--antenna", "yagi4"}, "unknown antenna \"yagi4\" for --antenna"},
        {{"--beam-heading", "nan"}, "--beam-heading needs a number, not \"nan\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        try {
            (void)parseCommandLine(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const CommandLineError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.mentions));
        }
    }
}

TEST(CommandLine, BeamsTakeTheirPatternAndHeading) {
    const testing::ScratchFolder scratch;
    const auto file = scratch.path() / "beam.az";
    std::ofstream(file) << "30\n0 1\n180 0.1\n";
    // The file's rotation, unless a heading is given; its gain unless one is typed.
    const CBStation turned = parseCommandLine({"--antenna", "custom", "--pattern-file", file.string()}).station;
    EXPECT_EQ(turned.beamHeadingDegrees, 30.0);
    EXPECT_TRUE(turned.isDirectional());
    const CBStation headed = parseCommandLine({"--antenna", "custom", "--pattern-file", file.string(),
                                               "--beam-heading", "275", "--custom-gain-dbi", "9"})
                                 .station;
    EXPECT_EQ(headed.beamHeadingDegrees, 275.0);
    EXPECT_EQ(headed.setup().gainDbi(), 9.0);
    EXPECT_NEAR(headed.setup().gainOffsetDb(95.0), -20.0, 1e-9);

    const CBStation yagi = parseCommandLine({"--category", "base", "--antenna", "yagi3", "--beam-heading", "10"}).station;
    EXPECT_EQ(yagi.antenna().name, "3-element Yagi (pattern file)");
    EXPECT_EQ(yagi.setup().beamHeadingDegrees, 10.0);

    // A profile whose pattern file has gone: loaded whole, with a sentence for standard error.
    CBStation saved = turned;
    const auto profileFile = scratch.path() / "beam.json";
    CBProfileDocument{*saved.profile("beam", {}, std::nullopt)}.write(profileFile);
    std::filesystem::remove(file);
    const CoverageCommandOptions options = parseCommandLine({"--profile", profileFile.string()});
    ASSERT_EQ(options.notes.size(), 1u);
    EXPECT_THAT(options.notes[0], HasSubstr("Pattern file beam.az: not found"));
    EXPECT_EQ(options.station.patternFile, file.string());
    EXPECT_FALSE(options.station.isDirectional());
}

}  // namespace
}  // namespace kestrova
