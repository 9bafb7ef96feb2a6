/*
 * Checks the antenna catalogue against figures written out a second time here, so an accidental
 * change to an entry shows up as a mismatch. The first test ties each antenna to its place in
 * all() and then to its numbers; the later ones use the same eight entries to check note texts,
 * distinct identifiers, category filtering and lookup. Adding, removing or reordering an antenna
 * therefore means updating the row table and, where affected, the expected count and the
 * identifier lists.
 */
#include "cb/CBAntennaCatalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// Reduces antennas to their identifiers in the order given, so one comparison checks both
// membership and order, and a failure prints short names.
std::vector<std::string> ids(const std::vector<CBAntenna>& antennas) {
    std::vector<std::string> result;
    for (const CBAntenna& antenna : antennas) result.push_back(antenna.id);
    return result;
}

TEST(CBAntennaCatalogTest, EntriesHaveTheirFigures) {
    struct Row {
        const CBAntenna& antenna;
        const char* id;
        const char* name;
        CBSetupCategory category;
        double lengthMeters;  // exact: the products in double arithmetic
        // Multiplied by the length, this gives the centre height: 0.64 of 2.7178 m is 1.739392 m
        // for the whip, while 0.0 puts the horizontal dipole's centre at the mount itself.
        double fraction;
        double centreAboveMount;
        double realistic;
        // Empty where there is no claim, which is not the same as a claim of 0 dBi; of these rows,
        // antron99 alone has a value.
        std::optional<double> claimed;
        CBPolarization polarization;
        CBAzimuthPattern pattern;
    };
    using enum CBSetupCategory;
    using enum CBPolarization;
    using enum CBAzimuthPattern;
    const Row rows[] = {
        {CBAntennaCatalog::whip107(), "whip107", "107\" stainless whip (1/4 wave)", mobile, 2.7178, 0.64, 1.739392,
         0.0, std::nullopt, vertical, omnidirectional},
        {CBAntennaCatalog::firestik3(), "firestik3", "Firestik 3 ft (FS-3)", mobile, 0.9144000000000001, 0.5, 0.4572,
         -1.9, std::nullopt, vertical, omnidirectional},
        {CBAntennaCatalog::firestik4(), "firestik4", "Firestik 4 ft (FS-4)", mobile, 1.2192, 0.5, 0.6096, -1.1,
         std::nullopt, vertical, omnidirectional},
        {CBAntennaCatalog::firestik5(), "firestik5", "Firestik 5 ft (FS-5)", mobile, 1.524, 0.5, 0.762, -0.5,
         std::nullopt, vertical, omnidirectional},
        {CBAntennaCatalog::wilson2000(), "wilson2000", "Wilson 2000 (5 ft, center-loaded)", mobile, 1.524, 0.5,
         0.762, -0.4, std::nullopt, vertical, omnidirectional},
        {CBAntennaCatalog::antron99(), "antron99", "Antron 99 (A-99, ~17.5 ft)", base, 5.3340000000000005, 0.5,
         2.667, 3.0, 9.9, vertical, omnidirectional},
        {CBAntennaCatalog::verticalDipole(), "verticalDipole", "Vertical dipole (1/2 wave, ~17 ft)", base, 5.24256,
         0.5, 2.62128, 2.15, std::nullopt, vertical, omnidirectional},
        {CBAntennaCatalog::horizontalDipole(), "horizontalDipole", "Horizontal dipole (1/2 wave, ~17 ft)", base,
         5.24256, 0.0, 0.0, 2.15, std::nullopt, horizontal, horizontalDipole},
    };
    // Stops the test on a count mismatch, because the loop below indexes all() by row and would
    // read past its end if the catalogue were shorter.
    ASSERT_EQ(CBAntennaCatalog::all().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(CBAntennaCatalog::all()[i], row.antenna) << "catalogue order";
        EXPECT_EQ(row.antenna.id, row.id);
        EXPECT_EQ(row.antenna.name, row.name);
        EXPECT_EQ(row.antenna.category, row.category);
        // An exact comparison: 3 ft times 0.3048 gives 0.9144000000000001 in doubles, so an entry
        // holding a plain 0.9144 would fail.
        EXPECT_EQ(row.antenna.lengthMeters, row.lengthMeters);
        EXPECT_EQ(row.antenna.radiationCenterFraction, row.fraction);
        // The centre is calculated, so its last bits may differ from the decimal in the row; 1e-12
        // m absorbs that.
        EXPECT_NEAR(row.antenna.radiationCenterAboveMountMeters(), row.centreAboveMount, 1e-12);
        EXPECT_EQ(row.antenna.realisticGainDbi, row.realistic);
        EXPECT_EQ(row.antenna.claimedGainDbi, row.claimed);
        EXPECT_EQ(row.antenna.polarization, row.polarization);
        EXPECT_EQ(row.antenna.azimuthPattern, row.pattern);
        EXPECT_EQ(row.antenna.gainDbi(CBGainBasis::realisticEstimate), row.realistic);
        // Asking for the claim gives 9.9 for antron99, but the realistic figure where no claim
        // exists, such as -1.9 for firestik3.
        EXPECT_EQ(row.antenna.gainDbi(CBGainBasis::manufacturerClaim), row.claimed.value_or(row.realistic));
    }
}

// Special characters are spelled as UTF-8 bytes, E2 80 94 being the em dash, so the expected text
// does not depend on how the compiler reads this source file's encoding.
TEST(CBAntennaCatalogTest, NotesCarryTheirSpecialCharacters) {
    const std::string whip = CBAntennaCatalog::whip107().gainBasisNote;
    EXPECT_TRUE(whip.starts_with("No manufacturer gain figure. Full-size quarter-wave: the baseline"));
    EXPECT_NE(whip.find("Estimated 0 dBi \xE2\x80\x94 a quarter-wave"), std::string::npos);
    EXPECT_TRUE(whip.ends_with("but a vehicle body is small next to an 11 m wavelength."));

    EXPECT_NE(CBAntennaCatalog::firestik3().gainBasisNote.find("(about 64% of a full quarter-wave, \xE2\x89\x88 -1.9 dB)"),
              std::string::npos);
    EXPECT_TRUE(CBAntennaCatalog::wilson2000().gainBasisNote.starts_with(
        "Wilson publishes no numeric gain (only \"higher gain performance\"). Estimate"));
    const std::string antron = CBAntennaCatalog::antron99().gainBasisNote;
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the 2 of 2.15 would become part of the escape that ends in 93.
    EXPECT_NE(antron.find("lists only 0\xE2\x80\x93" "2.15 dBi"), std::string::npos);
    EXPECT_NE(antron.find("dispute 9.9 dBi \xE2\x80\x94 a single vertical radiator at 27 MHz isn't expected"),
              std::string::npos);
    EXPECT_EQ(CBAntennaCatalog::horizontalDipole().gainBasisNote,
              "Textbook half-wave dipole gain: 2.15 dBi, but only broadside to the wire \xE2\x80\x94 off its ends "
              "the signal falls away sharply (the map shows this figure-8). It is also horizontally polarized, so "
              "against typical vertical mobile whips a cross-polarization loss of about 20 dB is applied (change "
              "the receiver polarization under Receiver assumptions). Mount height is the height of the wire.");
}

TEST(CBAntennaCatalogTest, AllIsStableWithDistinctIdentifiers) {
    const auto& first = CBAntennaCatalog::all();
    const auto& second = CBAntennaCatalog::all();
    // Compares contents, not addresses, so two calls must list equal antennas in the same order.
    EXPECT_EQ(first, second);
    std::set<std::string> distinct;
    for (const CBAntenna& antenna : first) distinct.insert(antenna.id);
    // A set drops repeats, so two entries sharing an identifier would leave fewer than eight.
    EXPECT_EQ(distinct.size(), 8u);
}

// The two expected lists together hold all eight identifiers once, so an antenna filed under the
// wrong category breaks both.
TEST(CBAntennaCatalogTest, AntennasByCategoryKeepCatalogueOrder) {
    EXPECT_EQ(ids(CBAntennaCatalog::antennas(CBSetupCategory::mobile)),
              (std::vector<std::string>{"whip107", "firestik3", "firestik4", "firestik5", "wilson2000"}));
    EXPECT_EQ(ids(CBAntennaCatalog::antennas(CBSetupCategory::base)),
              (std::vector<std::string>{"antron99", "verticalDipole", "horizontalDipole"}));
}

// Near misses must find nothing: different case, a trailing space or an empty string gives no
// antenna rather than the closest one.
TEST(CBAntennaCatalogTest, LookupByExactIdentifierOnly) {
    struct Row {
        const char* id;
        std::optional<std::string> found;
    };
    const Row rows[] = {{"antron99", "antron99"},
                        {"horizontalDipole", "horizontalDipole"},
                        {"whip107", "whip107"},
                        {"Antron99", std::nullopt},
                        {"ANTRON99", std::nullopt},
                        {"antron99 ", std::nullopt},
                        {"custom", std::nullopt},
                        {"", std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const std::optional<CBAntenna> antenna = CBAntennaCatalog::antenna(row.id);
        // Fatal on a mismatch, so row.found is dereferenced below only when it holds a value.
        ASSERT_EQ(antenna.has_value(), row.found.has_value());
        if (antenna) {
            EXPECT_EQ(antenna->id, *row.found);
        }
    }
    // The whole entry has to match here, not just its identifier.
    EXPECT_EQ(CBAntennaCatalog::antenna("antron99"), CBAntennaCatalog::antron99());
}

}  // namespace
}  // namespace kestrova
