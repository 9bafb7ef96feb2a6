#include "engine/BandPreset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

TEST(BandPresetTest, CasesInOrderWithTheirFrequencies) {
    struct Row {
        BandPreset preset;
        const char* raw;
        std::optional<double> frequencyMHz;
        bool hasNote;
    };
    const Row rows[] = {
        {BandPreset::vhf2m, "VHF (2 m, ~146 MHz)", 146.52, false},
        {BandPreset::uhf70cm, "UHF (70 cm, ~446 MHz)", 446.0, false},
        {BandPreset::vhfMarine, "VHF Marine (~156 MHz)", 156.8, false},
        {BandPreset::gmrs, "GMRS (462-467 MHz)", 462.675, true},
        {BandPreset::customBand, "Custom", std::nullopt, false},
    };
    ASSERT_EQ(allCases<BandPreset>().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allCases<BandPreset>()[i], row.preset);
        EXPECT_EQ(rawValue(row.preset), row.raw);
        EXPECT_EQ(fromRawValue<BandPreset>(row.raw), row.preset);
        EXPECT_EQ(defaultFrequencyMHz(row.preset), row.frequencyMHz);
        EXPECT_EQ(note(row.preset).has_value(), row.hasNote);
    }
    for (const char* text : {"custom", "customBand", "gmrs", "VHF (2 m, ~146 MHz) ", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRawValue<BandPreset>(text), std::nullopt);
    }
}

TEST(BandPresetTest, GmrsNote) {
    const std::string text(*note(BandPreset::gmrs));
    EXPECT_TRUE(text.starts_with("GMRS repeaters transmit (output) on 462.550-462.725 MHz and receive (input) on "
                                 "467.550-467.725 MHz, across 8 repeater-capable channels."));
    EXPECT_TRUE(text.ends_with("what a listener actually hears \xE2\x80\x94 edit the frequency field for a specific "
                               "channel."));
}

}  // namespace
}  // namespace kestrova
