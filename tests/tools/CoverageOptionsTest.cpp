/*
 * Turns literal argument lists into either a filled CoverageOptions or a UsageError, the two
 * alternatives of one variant, and checks which of them comes back. A test asserts the alternative
 * first and unpacks it afterwards, because std::get throws on the wrong one. Accepted input is
 * compared through whole structs or single fields, refused input through the text of its message.
 * The tests share no state, so their order doesn't matter.
 */
#include "CoverageOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrova {
namespace {

using ::testing::HasSubstr;

// Taking a vector lets each test write its arguments as a braced list. The program name isn't part
// of that list: its first element is already an option.
std::variant<CoverageOptions, UsageError> parse(std::vector<std::string> arguments) {
    return parseCoverageOptions(arguments);
}

TEST(CoverageOptions, NoArgumentsLeaveEveryStationSettingToItsDefault) {
    const auto parsed = parse({});
    ASSERT_TRUE(std::holds_alternative<CoverageOptions>(parsed));
    // Comparing with a default-constructed value means a setting that gets filled in without an
    // argument shows up as a difference here.
    EXPECT_EQ(std::get<CoverageOptions>(parsed), CoverageOptions{});
}

TEST(CoverageOptions, ReadsEveryOptionInBothSpellings) {
    // The list mixes "--name value" with "--name=value" and holds values that are easy to misread:
    // "-33.9" begins with a dash, the callsign is empty, and "a = b" contains an equals sign yet
    // must arrive whole.
    const auto parsed = parse({"--lat", "-33.9", "--lon=151.25", "--category", "base", "--antenna", "custom",
                               "--custom-length-m", "2.5", "--custom-gain-dbi=-1.5", "--gain-basis",
                               "manufacturerClaim", "--mount-height-m", "0", "--power-mode", "custom", "--power-w",
                               "1e2", "--channel", "41", "--radius-km", "30", "--rx-height-m", "3", "--rx-gain-dbi",
                               "2.15", "--rx-polarization", "horizontal", "--dipole-axis-deg", "45", "--units",
                               "metric", "--callsign", "", "--notes", "a = b", "--profile", "in.json",
                               "--save-profile", "out.json", "--geojson", "m.geojson", "--kml", "m.kml", "--csv",
                               "b.csv", "--tile-server", "http://127.0.0.1:8080/tiles", "--cache-dir", "tiles",
                               "--quiet", "--lat", "-34"});
    // The message after << is evaluated only when the assertion fails, so std::get<UsageError>
    // isn't reached while the variant holds options.
    ASSERT_TRUE(std::holds_alternative<CoverageOptions>(parsed)) << std::get<UsageError>(parsed).message;
    const auto& options = std::get<CoverageOptions>(parsed);
    StationOptions station;
    station.latitudeText = "-34";  // the last of a repeated option wins
    // Latitude and longitude are kept as the typed text, while the other numeric options are
    // already converted at this stage.
    station.longitudeText = "151.25";
    station.category = CBSetupCategory::base;
    station.antennaID = "custom";
    station.customLengthMeters = 2.5;
    station.customGainDbi = -1.5;
    station.gainBasis = CBGainBasis::manufacturerClaim;
    station.mountHeightMeters = 0.0;
    station.powerMode = CBPowerMode::custom;
    // Exponent notation is accepted: "1e2" is read as 100.
    station.powerWatts = 100.0;
    station.channelNumber = 41;
    station.maxRangeKm = 30.0;
    station.receiverHeightMeters = 3.0;
    station.receiverGainDbi = 2.15;
    station.receiverPolarization = CBPolarization::horizontal;
    station.dipoleAxisBearingDegrees = 45.0;
    station.unitSystem = UnitSystem::metric;
    // An empty value is fine for the callsign, whereas an empty file name, as in "--geojson=", is
    // refused.
    station.callsign = "";
    station.notes = "a = b";
    EXPECT_EQ(options.station, station);
    EXPECT_EQ(options.profileFile, std::filesystem::path("in.json"));
    EXPECT_EQ(options.saveProfileFile, std::filesystem::path("out.json"));
    EXPECT_EQ(options.geojsonFile, std::filesystem::path("m.geojson"));
    EXPECT_EQ(options.kmlFile, std::filesystem::path("m.kml"));
    EXPECT_EQ(options.csvFile, std::filesystem::path("b.csv"));
    EXPECT_EQ(options.tileServerURL, "http://127.0.0.1:8080/tiles/");  // always ends in "/"
    EXPECT_EQ(options.cacheDirectory, std::filesystem::path("tiles"));
    EXPECT_TRUE(options.quiet);
    EXPECT_FALSE(options.help);
}

TEST(CoverageOptions, NegativeNumbersAreValuesNotOptions) {
    // Both values look like options because of the dash, but each follows an option that still
    // needs a value and is taken as that value. In option position a dash word such as "-x" is
    // refused as unknown.
    const auto parsed = parse({"--lon", "-118.2", "--rx-gain-dbi", "-3"});
    ASSERT_TRUE(std::holds_alternative<CoverageOptions>(parsed));
    EXPECT_EQ(std::get<CoverageOptions>(parsed).station.longitudeText, "-118.2");
    EXPECT_EQ(std::get<CoverageOptions>(parsed).station.receiverGainDbi, -3.0);
}

TEST(CoverageOptions, RefusesWithAMessageNamingTheCulprit) {
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    };
    // Choice values are case-sensitive ("Base" fails). A number must fill the whole argument ("4W"
    // and " 4" fail) and be finite ("nan", "inf" and the overflowing "1e999" fail). Output paths
    // are compared after tidying, so "out/map" and "out//./map" count as one file.
    const Case cases[] = {
        {{"--frequency", "27"}, "unknown option \"--frequency\""},
        {{"--frequency=27"}, "unknown option \"--frequency\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"station.json"}, "unexpected argument \"station.json\""},
        {{"--category", "Base"}, "--category must be mobile or base, not \"Base\""},
        {{"--gain-basis", "claim"}, "--gain-basis must be realisticEstimate or manufacturerClaim, not \"claim\""},
        {{"--power-mode", "am"}, "--power-mode must be amCarrier, ssbPEP or custom, not \"am\""},
        {{"--rx-polarization", "circular"}, "--rx-polarization must be vertical or horizontal, not \"circular\""},
        {{"--units", "Metric (m, km)"}, "--units must be imperial or metric, not \"Metric (m, km)\""},
        {{"--antenna", "whip"}, "not \"whip\""},
        {{"--power-w", "4W"}, "--power-w needs a number, not \"4W\""},
        {{"--power-w", " 4"}, "--power-w needs a number, not \" 4\""},
        {{"--radius-km", "nan"}, "--radius-km needs a number, not \"nan\""},
        {{"--mount-height-m", "inf"}, "--mount-height-m needs a number, not \"inf\""},
        {{"--custom-gain-dbi", "1e999"}, "--custom-gain-dbi needs a number"},
        {{"--channel", "19.5"}, "--channel needs a whole number, not \"19.5\""},
        {{"--lat"}, "--lat needs a value"},
        {{"--geojson="}, "--geojson needs a file name"},
        {{"--tile-server", "ftp://example.org/"}, "--tile-server needs an http:// or https:// URL"},
        {{"--tile-server", "https:///skadi/"}, "--tile-server needs an http:// or https:// URL"},
        {{"--coordinates", "1, 2", "--lat", "1"}, "--coordinates can't be combined with --lat or --lon"},
        {{"--geojson", "out/map", "--csv", "out//./map"}, "--geojson and --csv name the same file"},
        {{"--save-profile", "a.json", "--kml", "a.json"}, "--save-profile and --kml name the same file"},
    };
    for (const Case& c : cases) {
        // Names the failing row by its first argument, so a row needs at least one.
        SCOPED_TRACE(c.arguments.front());
        const auto parsed = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        const std::string& message = std::get<UsageError>(parsed).message;
        EXPECT_THAT(message, HasSubstr(c.named));
        // A refusal has to fit on one line, even when it quotes what the user typed.
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

TEST(CoverageOptions, AntennaListsEveryCatalogueIdWhenRefused) {
    const auto parsed = parse({"--antenna", "x"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    // The ids are matched as one run of text, so their order counts too, with "custom" last. A
    // change to the catalogue's ids or order has to be repeated here.
    EXPECT_THAT(std::get<UsageError>(parsed).message,
                HasSubstr("whip107, firestik3, firestik4, firestik5, wilson2000, antron99, verticalDipole, "
                          "horizontalDipole or custom"));
}

}  // namespace
}  // namespace kestrova
