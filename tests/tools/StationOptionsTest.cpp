/*
 * Applies parsed station options to a CBStation and checks the resulting fields, and whether a
 * refusal comes back. Three sources meet here: the station's own defaults, those that a category
 * or power mode brings along, and values given explicitly, which win. A loaded profile serves as
 * another starting point, whose values must survive where no option replaces them.
 */
#include "StationOptions.h"

#include "cb/CBAntennaCatalog.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(StationOptions, CategoryAndPowerTypeBringTheirDefaultsUnlessGiven) {
    struct Case {
        const char* name;
        StationOptions options;
        std::string antennaID;
        double mountHeightMeters;
        double powerWatts;
    };
    StationOptions baseOnly;
    baseOnly.category = CBSetupCategory::base;
    StationOptions baseWithAntenna = baseOnly;
    baseWithAntenna.antennaID = "horizontalDipole";
    baseWithAntenna.mountHeightMeters = 12.0;
    StationOptions ssb;
    ssb.powerMode = CBPowerMode::ssbPEP;
    StationOptions ssbWithWatts = ssb;
    ssbWithWatts.powerWatts = 8.0;
    StationOptions customPower;
    customPower.powerMode = CBPowerMode::custom;
    // Choosing SSB alone raises the power from 4 to 12 watts, while an explicit 8 stays 8. Custom
    // mode brings no power of its own and leaves the 4 in place.
    const Case cases[] = {
        {"base alone", baseOnly, CBAntennaCatalog::antennas(CBSetupCategory::base).front().id, 7.62, 4.0},
        {"base with antenna and height", baseWithAntenna, "horizontalDipole", 12.0, 4.0},
        {"ssb alone", ssb, "whip107", 1.524, 12.0},
        {"ssb with watts", ssbWithWatts, "whip107", 1.524, 8.0},
        {"custom keeps the power", customPower, "whip107", 1.524, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBStation station;
        EXPECT_EQ(applyStationOptions(station, c.options), std::nullopt);
        EXPECT_EQ(station.selectedAntennaID, c.antennaID);
        EXPECT_NEAR(station.mountHeightMeters, c.mountHeightMeters, 1e-12);
        EXPECT_EQ(station.powerWatts, c.powerWatts);
    }
}

TEST(StationOptions, OptionsOverrideALoadedProfileAndKeepTheRest) {
    CBStation saved;
    saved.selectCategory(CBSetupCategory::base);
    saved.callsign = "Tollaven 1";
    saved.maxRangeKm = 25.0;
    CBStation station;
    // The profile is applied to a fresh station, so what matches later has come through the
    // profile.
    station.apply(*saved.profile("CBProfile", {}, std::nullopt));
    StationOptions options;
    options.maxRangeKm = 5.0;
    options.notes = "roof";
    EXPECT_EQ(applyStationOptions(station, options), std::nullopt);
    EXPECT_EQ(station.maxRangeKm, 5.0);
    EXPECT_EQ(station.contactNotes, "roof");
    EXPECT_EQ(station.callsign, "Tollaven 1");
    // No category was given in the options, so its defaults must not replace the antenna and
    // height that were loaded.
    EXPECT_EQ(station.selectedAntennaID, saved.selectedAntennaID);
    EXPECT_EQ(station.mountHeightMeters, saved.mountHeightMeters);
}

TEST(StationOptions, CoordinatesAreReadAsAPastedCoordinate) {
    struct Case {
        const char* text;
        bool accepted;
        const char* latitudeText;
        const char* longitudeText;
    };
    // The limits 90 and -180 are themselves accepted, and accepted values are rewritten with six
    // decimals. A lone number, a latitude of 91 and compass letters are refused.
    const Case cases[] = {
        {"36.5,-118", true, "36.500000", "-118.000000"},
        {"90, -180", true, "90.000000", "-180.000000"},
        {"91, 0", false, "", ""},
        {"36.5", false, "", ""},
        {"36.5 N, 118 W", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CBStation station;
        StationOptions options;
        options.coordinatesText = c.text;
        const auto refusal = applyStationOptions(station, options);
        EXPECT_EQ(!refusal.has_value(), c.accepted);
        EXPECT_EQ(station.latitudeText, c.latitudeText);
        EXPECT_EQ(station.longitudeText, c.longitudeText);
        // After a refusal both texts are empty, so the station itself refuses to run, and it must
        // give the same message as applyStationOptions().
        EXPECT_EQ(station.runRefusal().has_value(), !c.accepted);
        if (refusal) {
            EXPECT_EQ(*refusal, *station.runRefusal());
        }
    }
}

}  // namespace
}  // namespace kestrova
