#include "session/CBStation.h"

#include "ProfileFixtures.h"
#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrova {
namespace {

TEST(CBStation, DefaultsDescribeTheMobileWhipStation) {
    const CBStation station;
    EXPECT_EQ(station.siteLocation(), (GeoCoordinate{36.578581, -118.291995}));
    EXPECT_EQ(station.antenna(), CBAntennaCatalog::whip107());
    const CBSetup setup = station.setup();
    EXPECT_EQ(setup.powerWatts(), 4.0);
    EXPECT_EQ(setup.channel, CBChannels::defaultChannel);
    EXPECT_EQ(setup.mountHeightMeters, 1.524);
    EXPECT_FALSE(station.runRefusal().has_value());
}

TEST(CBStation, LocationTextsMustBeWholeNumbersInRange) {
    struct Case {
        const char* latitude;
        const char* longitude;
        bool valid;
    };
    const Case cases[] = {
        {"90", "-180", true},   {"-90", "180", true},     {"1e1", "2e1", true},
        {" 36.5", "-118", false}, {"36.5 ", "-118", false}, {"", "-118", false},
        {"91", "-118", false},  {"36.5", "180.0001", false}, {"36,5", "-118", false},
        {"36.5", "-118\n", false}, {"nan", "-118", false},  {"36.5N", "-118", false},
        {"36.5 -118", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.latitude) + " | " + c.longitude);
        CBStation station;
        station.latitudeText = c.latitude;
        station.longitudeText = c.longitude;
        EXPECT_EQ(station.siteLocation().has_value(), c.valid);
        EXPECT_EQ(station.runRefusal().has_value(), !c.valid);
    }
}

TEST(CBStation, RunsAndContactChecksRefuseNumbersOutOfRange) {
    const std::string numbers = "Power and range must be positive, and mount height can't be negative.";
    const std::string power = "Power must be positive, and mount height can't be negative.";
    const std::string range = "The analysis radius can't be more than 200 km (124.3 mi).";
    const std::string belowGround = "The receiver height can't be negative.";
    const std::string tooHigh = "Mount and receiver heights can't be more than 1,000 m (3,280.8 ft) above ground.";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Refusal = std::optional<std::string>;
    struct Case {
        double power, range, mount, receiver;
        Refusal run;
        Refusal contact;  // a contact check does not use the radius
    };
    const Case cases[] = {
        {4.0, 16.0, 0.0, 2.0, {}, {}},
        {1500.0, 16.0, 1.5, 0.0, {}, {}},
        {4.0, 200.0, 1000.0, 1000.0, {}, {}},
        {0.0, 16.0, 1.5, 2.0, numbers, power},
        {-1.0, 16.0, 1.5, 2.0, numbers, power},
        {nan, 16.0, 1.5, 2.0, numbers, power},
        {4.0, 0.0, 1.5, 2.0, numbers, {}},
        {4.0, nan, 1.5, 2.0, numbers, {}},
        {4.0, 16.0, -0.1, 2.0, numbers, power},
        {4.0, 16.0, nan, 2.0, numbers, power},
        {4.0, 200.001, 1.5, 2.0, range, {}},
        {4.0, 16.0, 1.5, -0.1, belowGround, belowGround},
        {4.0, 16.0, 1.5, nan, belowGround, belowGround},
        {4.0, 16.0, 1000.1, 2.0, tooHigh, tooHigh},
        {4.0, 16.0, 1.5, 1524.0, tooHigh, tooHigh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.power << " W " << c.range << " km, mount " << c.mount
                                          << " m, receiver " << c.receiver << " m");
        CBStation station;
        station.powerWatts = c.power;
        station.maxRangeKm = c.range;
        station.mountHeightMeters = c.mount;
        station.receiverHeightMeters = c.receiver;
        EXPECT_EQ(station.runRefusal(), c.run);
        EXPECT_EQ(station.contactRefusal(), c.contact);
    }
    CBStation nowhere;
    nowhere.latitudeText = "";
    nowhere.powerWatts = 0.0;
    const std::string location = "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.";
    EXPECT_EQ(nowhere.runRefusal(), location);
    EXPECT_EQ(nowhere.contactRefusal(), location);
}

TEST(CBStation, LongleyRiceRunsRefuseWhatTheModelCannotTake) {
    const std::string radius = "Longley\u2013Rice (ITM) predicts from 1 km out: make the analysis radius at least 1 km "
                               "(0.6 mi).";
    const std::string receiver = "Longley\u2013Rice (ITM) can't predict for this station: Receiver antenna height must "
                                 "be between 0.5 and 3000 m.";
    const std::string transmitter = "Longley\u2013Rice (ITM) can't predict for this station: Transmitter antenna "
                                    "height must be between 0.5 and 3000 m.";
    const std::string belowGround = "The receiver height can't be negative.";
    using Refusal = std::optional<std::string>;
    struct Case {
        const char* name;
        void (*change)(CBStation&);
        Refusal longleyRice;
        Refusal cbModel;  // and a contact check's with either model: it shows the model's refusal in its own line
    };
    const Case cases[] = {
        {"the default station", [](CBStation&) {}, {}, {}},
        {"radius of 1 km", [](CBStation& s) { s.maxRangeKm = 1.0; }, {}, {}},
        {"radius under 1 km", [](CBStation& s) { s.maxRangeKm = 0.99; }, radius, {}},
        {"receiver at 0.5 m", [](CBStation& s) { s.receiverHeightMeters = 0.5; }, {}, {}},
        {"receiver on the ground", [](CBStation& s) { s.receiverHeightMeters = 0.0; }, receiver, {}},
        {"a short custom antenna on the ground",
         [](CBStation& s) {
             s.selectedAntennaID = "custom";
             s.customLengthMeters = 0.6;
             s.mountHeightMeters = 0.0;
         },
         transmitter, {}},
        {"the station's own refusal first", [](CBStation& s) { s.receiverHeightMeters = -1.0; }, belowGround,
         belowGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBStation station;
        c.change(station);
        EXPECT_EQ(station.runRefusal(), c.cbModel);
        const Refusal contact = station.contactRefusal();
        station.predictionModel = CBPredictionModel::longleyRice;
        EXPECT_EQ(station.runRefusal(), c.longleyRice);
        EXPECT_EQ(station.contactRefusal(), contact);
    }
}

TEST(CBStation, SetupCarriesThePredictionSettings) {
    CBStation station;
    EXPECT_EQ(station.setup().prediction, CBPredictionSettings{});
    station.predictionModel = CBPredictionModel::longleyRice;
    station.ground = CBGround::good;
    station.climate = CBRadioClimate::desert;
    EXPECT_EQ(station.setup().prediction,
              (CBPredictionSettings{CBPredictionModel::longleyRice, CBGround::good, CBRadioClimate::desert}));
    EXPECT_EQ(station.siteParameters(), CBStation{}.siteParameters()) << "the engine's input is the same";
}

TEST(CBStation, CategoryAndPowerTypeChoicesResetTheirDefaults) {
    CBStation station;
    station.selectCategory(CBSetupCategory::base);
    EXPECT_EQ(station.selectedAntennaID, "antron99");
    EXPECT_EQ(station.mountHeightMeters, 7.62);
    station.mountHeightMeters = 12.0;
    station.selectCategory(CBSetupCategory::base);
    EXPECT_EQ(station.mountHeightMeters, 7.62) << "the same category still resets the mount height";

    station.selectedAntennaID = "custom";
    station.selectCategory(CBSetupCategory::mobile);
    EXPECT_EQ(station.selectedAntennaID, "custom");
    EXPECT_EQ(station.mountHeightMeters, 1.524);

    station.selectPowerMode(CBPowerMode::ssbPEP);
    EXPECT_EQ(station.powerWatts, 12.0);
    station.powerWatts = 55.0;
    station.selectPowerMode(CBPowerMode::custom);
    EXPECT_EQ(station.powerWatts, 55.0);
    station.selectPowerMode(CBPowerMode::amCarrier);
    EXPECT_EQ(station.powerWatts, 4.0);
}

TEST(CBStation, TypedPowerAboveTheAppLimitIsCutBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double typed;
        double kept;
        bool cut;
    };
    const Case cases[] = {{1500.0, 1000.0, true}, {1000.0, 1000.0, false}, {999.9, 999.9, false},
                          {0.0, 0.0, false},      {-5.0, -5.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CBStation station;
        station.powerWatts = c.typed;
        EXPECT_EQ(station.capPowerToAppLimit(), c.cut);
        EXPECT_EQ(station.powerWatts, c.kept);
    }
    CBStation station;
    station.powerWatts = nan;
    EXPECT_FALSE(station.capPowerToAppLimit());
    EXPECT_TRUE(std::isnan(station.powerWatts));
}

TEST(CBStation, PastedCoordinatesAreNormalisedOrQuotedBack) {
    struct Case {
        const char* pasted;
        const char* latitude;  // nullptr: refused
        const char* longitude;
        const char* pasteAfter;
    };
    const Case cases[] = {
        {"36.578581,-118.291995", "36.578581", "-118.291995", "36.578581, -118.291995"},
        {"36.5, -118", "36.500000", "-118.000000", "36.500000, -118.000000"},
        {"36.578581, -118.291995\n", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
        {"91, 0", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        CBStation station;
        station.latitudeText = "1";
        station.longitudeText = "2";
        station.pasteCoordinateText = c.pasted;
        const auto refusal = station.applyPastedCoordinate();
        if (c.latitude == nullptr) {
            EXPECT_EQ(refusal, "Couldn't read \"" + std::string(c.pasted) +
                                   "\" as coordinates. Expected something like 36.578581, -118.291995.");
            EXPECT_EQ(station.latitudeText, "1");
            EXPECT_EQ(station.longitudeText, "2");
            EXPECT_EQ(station.pasteCoordinateText, c.pasted);
        } else {
            EXPECT_FALSE(refusal.has_value());
            EXPECT_EQ(station.latitudeText, c.latitude);
            EXPECT_EQ(station.longitudeText, c.longitude);
            EXPECT_EQ(station.pasteCoordinateText, c.pasteAfter);
        }
    }
}

TEST(CBStation, AppliedLocationKeepsThePasteField) {
    CBStation station;
    station.applyLocation(GeoCoordinate{-33.8688, 151.2093});
    EXPECT_EQ(station.latitudeText, "-33.868800");
    EXPECT_EQ(station.longitudeText, "151.209300");
    EXPECT_EQ(station.pasteCoordinateText, CBStation{}.pasteCoordinateText);
}

TEST(CBStation, CustomAntennaIsBuiltFromTheCustomFields) {
    CBStation station;
    station.selectedAntennaID = "custom";
    station.customLengthMeters = 2.0;
    station.customGainDbi = 1.5;
    station.gainBasis = CBGainBasis::manufacturerClaim;
    const CBAntenna antenna = station.antenna();
    EXPECT_EQ(antenna.name, "Custom antenna");
    EXPECT_EQ(antenna.lengthMeters, 2.0);
    EXPECT_EQ(antenna.radiationCenterFraction, 0.5);
    EXPECT_EQ(station.setup().gainDbi(), 1.5);
    EXPECT_EQ(antenna.gainBasisNote, "Length and gain entered by you.");

    station.selectedAntennaID = "Antron99";
    EXPECT_EQ(station.antenna(), CBAntennaCatalog::whip107()) << "an unknown id falls back to the whip";
}

CBProfile savedProfile() {
    CBStation station;
    station.selectCategory(CBSetupCategory::base);
    station.callsign = "KST 19";
    return *station.profile("CBProfile", testing::fixedSavedAt, std::nullopt);
}

TEST(CBStation, ApplyingAProfileFollowsTheLoadRules) {
    struct Case {
        const char* name;
        void (*change)(CBProfile&);
        void (*check)(const CBStation&);
    };
    const Case cases[] = {
        {"saved settings are taken as saved",
         [](CBProfile& p) {
             p.latitude = 45.12345678;
             p.longitude = -0.0000001;
             p.mountHeightMeters = 3.0;
             p.powerMode = CBPowerMode::ssbPEP;
             p.powerWatts = 7.0;
             p.channelNumber = 77;
             p.unitSystem = UnitSystem::metric;
         },
         [](const CBStation& s) {
             EXPECT_EQ(s.latitudeText, "45.123457");
             EXPECT_EQ(s.longitudeText, "-0.000000");
             EXPECT_EQ(s.pasteCoordinateText, "45.123457, -0.000000");
             EXPECT_EQ(s.category, CBSetupCategory::base);
             EXPECT_EQ(s.selectedAntennaID, "antron99");
             EXPECT_EQ(s.mountHeightMeters, 3.0);
             EXPECT_EQ(s.powerWatts, 7.0);
             EXPECT_EQ(s.channelNumber, 77);
             EXPECT_EQ(s.setup().channel, CBChannels::defaultChannel);
             EXPECT_EQ(s.unitSystem, UnitSystem::metric);
             EXPECT_EQ(s.callsign, "KST 19");
             EXPECT_EQ(s.contactNotes, "my notes");
         }},
        {"power above the limit is capped", [](CBProfile& p) { p.powerWatts = 1500.0; },
         [](const CBStation& s) { EXPECT_EQ(s.powerWatts, 1000.0); }},
        {"missing receiver polarization and dipole bearing",
         [](CBProfile& p) {
             p.receiverPolarization.reset();
             p.dipoleAxisBearingDegrees.reset();
         },
         [](const CBStation& s) {
             EXPECT_EQ(s.receiverPolarization, CBPolarization::vertical);
             EXPECT_EQ(s.dipoleAxisBearingDegrees, 90.0);
         }},
        {"saved polarization and bearing",
         [](CBProfile& p) {
             p.receiverPolarization = CBPolarization::horizontal;
             p.dipoleAxisBearingDegrees = 30.0;
         },
         [](const CBStation& s) {
             EXPECT_EQ(s.receiverPolarization, CBPolarization::horizontal);
             EXPECT_EQ(s.dipoleAxisBearingDegrees, 30.0);
         }},
        {"unknown antenna id gives the category's first antenna", [](CBProfile& p) { p.antennaID = "antron-99"; },
         [](const CBStation& s) { EXPECT_EQ(s.selectedAntennaID, "antron99"); }},
        {"unknown antenna id on a mobile profile",
         [](CBProfile& p) {
             p.category = CBSetupCategory::mobile;
             p.antennaID = "";
         },
         [](const CBStation& s) { EXPECT_EQ(s.selectedAntennaID, "whip107"); }},
        {"antenna of the other category is kept", [](CBProfile& p) {
             p.category = CBSetupCategory::mobile;
             p.antennaID = "horizontalDipole";
         },
         [](const CBStation& s) { EXPECT_EQ(s.antenna(), CBAntennaCatalog::horizontalDipole()); }},
        {"custom antenna with its saved length and gain",
         [](CBProfile& p) {
             p.antennaID = "custom";
             p.customLengthMeters = 2.5;
             p.customGainDbi = -0.7;
         },
         [](const CBStation& s) {
             EXPECT_EQ(s.antenna().name, "Custom antenna");
             EXPECT_EQ(s.antenna().lengthMeters, 2.5);
             EXPECT_EQ(s.antenna().realisticGainDbi, -0.7);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBProfile profile = savedProfile();
        c.change(profile);
        CBStation station;
        station.contactNotes = "my notes";
        station.apply(CBProfile::decoded(profile.encoded()));
        c.check(station);
    }
}

TEST(CBStation, SavingAndReloadingGivesTheSameStation) {
    CBStation station;
    station.selectCategory(CBSetupCategory::base);
    station.selectedAntennaID = "horizontalDipole";
    station.receiverPolarization = CBPolarization::horizontal;
    station.dipoleAxisBearingDegrees = 135.0;
    station.callsign = "KST 19";
    const auto profile = station.profile("CBProfile", testing::fixedSavedAt, std::nullopt);
    ASSERT_TRUE(profile.has_value());
    EXPECT_FALSE(profile->bandMetrics.has_value());
    CBStation reloaded;
    reloaded.apply(*profile);
    EXPECT_EQ(reloaded, station);

    station.longitudeText = "-181";
    EXPECT_FALSE(station.profile("CBProfile", testing::fixedSavedAt, std::nullopt).has_value());
}

TEST(CBStation, TheOtherStationsPowerIsSavedOnlyOffItsDefaultsAndReloaded) {
    const CBStation defaults;
    const auto plain = defaults.profile("CBProfile", testing::fixedSavedAt, std::nullopt);
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->receiverPowerMode.has_value());
    EXPECT_FALSE(plain->receiverPowerWatts.has_value());
    EXPECT_EQ(plain->encoded().find("receiverPower"), std::string::npos);
    EXPECT_EQ(defaults.setup().receiverPowerWatts, 4.0);

    CBStation station;
    station.selectReceiverPowerMode(CBPowerMode::ssbPEP);
    EXPECT_EQ(station.receiverPowerWatts, 12.0);
    station.selectReceiverPowerMode(CBPowerMode::custom);
    station.receiverPowerWatts = 1500.0;  // kept as typed, capped where used
    EXPECT_EQ(station.setup().receiverPowerWatts, 1000.0);
    station.receiverPowerWatts = 40.0;
    const auto saved = station.profile("CBProfile", testing::fixedSavedAt, std::nullopt);
    ASSERT_TRUE(saved.has_value());
    const CBProfile decoded = CBProfile::decoded(saved->encoded());
    EXPECT_EQ(decoded.receiverPowerMode, CBPowerMode::custom);
    EXPECT_EQ(decoded.receiverPowerWatts, 40.0);
    CBStation reloaded;
    reloaded.apply(decoded);
    EXPECT_EQ(reloaded, station);
    // A profile without them gives the defaults back.
    reloaded.apply(*plain);
    EXPECT_EQ(reloaded.receiverPowerMode, CBPowerMode::amCarrier);
    EXPECT_EQ(reloaded.receiverPowerWatts, 4.0);

    for (const double watts : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN()}) {
        CBStation silent;
        silent.receiverPowerWatts = watts;
        EXPECT_EQ(silent.runRefusal(), "The other station's power must be positive.") << watts;
    }
}

TEST(CBStation, TheCalibrationRidesOnTheReceivingGainAndIsSavedOnlyWhenNotZero) {
    CBStation station;
    const double gain = station.siteParameters()->receiverAntennaGainDbi;
    EXPECT_FALSE(station.profile("CBProfile", testing::fixedSavedAt, std::nullopt)->calibrationDb.has_value());

    station.calibrationDb = -6.5;
    station.calibrationReportCount = 9;
    EXPECT_DOUBLE_EQ(station.siteParameters()->receiverAntennaGainDbi, gain - 6.5);
    const auto profile = station.profile("CBProfile", testing::fixedSavedAt, std::nullopt);
    EXPECT_EQ(profile->calibrationDb, -6.5);
    EXPECT_EQ(profile->calibrationReportCount, 9);
    const CBProfile reread = CBProfile::decoded(profile->encoded());
    CBStation reloaded;
    reloaded.calibrationDb = 2.0;
    reloaded.apply(reread);
    EXPECT_EQ(reloaded, station);

    // A profile without one clears the station's.
    reloaded.apply(*CBStation{}.profile("CBProfile", testing::fixedSavedAt, std::nullopt));
    EXPECT_EQ(reloaded.calibrationDb, 0.0);
    EXPECT_EQ(reloaded.calibrationReportCount, 0);
}

}  // namespace
}  // namespace kestrova
