#include "session/CBAntennaComparison.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBBands.h"
#include "cb/CBChannels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

std::vector<std::string> ids(const std::vector<ComparisonRow>& rows) {
    std::vector<std::string> result;
    for (const auto& row : rows) result.push_back(row.id() + (row.isSelected ? "*" : ""));
    return result;
}

const std::string dipoleNote = "directional \u2014 figures are broadside to the wire; much less off the ends";
const std::string crossNote = "includes 20 dB cross-polarization loss";
// The shipped beams' front-to-back ratios, as their files give them (yagi3, quad2).
const std::string yagiNote = "beam \u2014 figures are toward the heading; 17.6 dB less behind it";
const std::string quadNote = "beam \u2014 figures are toward the heading; 22.8 dB less behind it";

TEST(CBAntennaComparison, DefaultsListTheMobileAntennasWithTheWhipSelectedAndNoNotes) {
    const auto rows = CBAntennaComparison::rows(CBStation{});
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"whip107*", "firestik3", "firestik4", "firestik5", "wilson2000"}));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id());
        EXPECT_FALSE(row.note.has_value());
        EXPECT_GT(row.goodKm, 0.0);
        EXPECT_GT(row.marginalKm, row.goodKm);
    }
    // Each row is the station's own setup with its antenna swapped in.
    CBStation station;
    station.selectedAntennaID = "firestik4";
    const CBSetup setup = station.setup();
    EXPECT_DOUBLE_EQ(rows[2].goodKm, setup.flatGroundRangeKm(CBBands::good(), 2.0, 0.0));
    EXPECT_DOUBLE_EQ(rows[2].marginalKm, setup.flatGroundRangeKm(CBBands::marginal(), 2.0, 0.0));
    EXPECT_EQ(rows[2].gainDbi, -1.1);
}

TEST(CBAntennaComparison, BaseRowsCarryDipoleAndCrossPolarizationNotes) {
    CBStation station;
    station.selectCategory(CBSetupCategory::base);
    struct Case {
        CBPolarization receiver;
        // antron99, verticalDipole, horizontalDipole, yagi3, quad2
        std::vector<std::optional<std::string>> notes;
    };
    const Case cases[] = {
        {CBPolarization::vertical, {std::nullopt, std::nullopt, dipoleNote + "; " + crossNote, yagiNote, quadNote}},
        {CBPolarization::horizontal,
         {crossNote, crossNote, dipoleNote, yagiNote + "; " + crossNote, quadNote + "; " + crossNote}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.receiver));
        station.receiverPolarization = c.receiver;
        const auto rows = CBAntennaComparison::rows(station);
        EXPECT_EQ(ids(rows), (std::vector<std::string>{"antron99*", "verticalDipole", "horizontalDipole", "yagi3",
                                                       "quad2"}));
        ASSERT_EQ(rows.size(), c.notes.size());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].note, c.notes[i]) << rows[i].id();
    }
}

TEST(CBAntennaComparison, CustomAntennaIsListedLastAndOnlyItIsSelected) {
    CBStation station;
    station.selectedAntennaID = "custom";
    station.customGainDbi = 4.5;
    station.gainBasis = CBGainBasis::manufacturerClaim;
    const auto rows = CBAntennaComparison::rows(station);
    EXPECT_EQ(ids(rows),
              (std::vector<std::string>{"whip107", "firestik3", "firestik4", "firestik5", "wilson2000", "custom*"}));
    EXPECT_EQ(rows.back().antenna.name, "Custom antenna");
    EXPECT_EQ(rows.back().gainDbi, 4.5);
}

TEST(CBAntennaComparison, GainBasisPicksTheClaimWhereThereIsOne) {
    CBStation station;
    station.selectCategory(CBSetupCategory::base);
    for (const auto basis : {CBGainBasis::realisticEstimate, CBGainBasis::manufacturerClaim}) {
        SCOPED_TRACE(rawValue(basis));
        station.gainBasis = basis;
        const auto rows = CBAntennaComparison::rows(station);
        EXPECT_EQ(rows[0].gainDbi, basis == CBGainBasis::manufacturerClaim ? 9.9 : 3.0);
        EXPECT_EQ(rows[1].gainDbi, 2.15);
    }
}

TEST(CBAntennaComparison, PowerAboveTheLimitAndUnknownChannelsUseTheFallbacks) {
    CBStation capped;
    capped.powerWatts = 1000.0;
    CBStation typed = capped;
    typed.powerWatts = 1500.0;
    EXPECT_EQ(CBAntennaComparison::rows(typed), CBAntennaComparison::rows(capped));

    CBStation channel19;
    CBStation unknown;
    unknown.channelNumber = 99;
    EXPECT_EQ(CBAntennaComparison::rows(unknown), CBAntennaComparison::rows(channel19));
    EXPECT_NE(CBAntennaComparison::rows(capped), CBAntennaComparison::rows(channel19)) << "power matters";
}

TEST(CBAntennaComparison, SelectedAntennaOfTheOtherCategoryHasNoRow) {
    CBStation station;
    station.selectedAntennaID = "antron99";  // a base antenna on a mobile station, as after loading a profile
    const auto rows = CBAntennaComparison::rows(station);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"whip107", "firestik3", "firestik4", "firestik5", "wilson2000"}));
}

}  // namespace
}  // namespace kestrova
