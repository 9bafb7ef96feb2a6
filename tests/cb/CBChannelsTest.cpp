/*
 * Pins the channel table, its default entry, the lookup by number and the display text. The table
 * test establishes that channel n sits at index n - 1, which the default-channel and display-name
 * tests then use when they index the table directly. Frequencies are compared as exact doubles
 * throughout, so they must be written with the same decimals here as in the table.
 */
#include "cb/CBChannels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>

namespace kestrova {
namespace {

TEST(CBChannelsTest, TableHasFortyChannelsInNumberOrderWithTheListedFrequencies) {
    ASSERT_EQ(CBChannels::all.size(), 40u);
    // Counts distinct frequencies; a value pasted twice would leave fewer than 40, even if the
    // spot checks below miss it.
    std::set<double> frequencies;
    for (std::size_t i = 0; i < CBChannels::all.size(); ++i) {
        EXPECT_EQ(CBChannels::all[i].number, static_cast<std::int64_t>(i + 1));
        frequencies.insert(CBChannels::all[i].frequencyMHz);
    }
    EXPECT_EQ(frequencies.size(), 40u) << "every channel has its own frequency";

    struct Row {
        // Position in the table, one less than the channel number, so channel 23 is read at index
        // 22.
        std::size_t index;
        std::int64_t number;
        double frequencyMHz;
    };
    // The ends, the irregular steps and channel 23 above 24 and 25.
    const Row rows[] = {{0, 1, 26.965},  {3, 4, 27.005},  {18, 19, 27.185}, {19, 20, 27.205},
                        {21, 22, 27.225}, {22, 23, 27.255}, {23, 24, 27.235}, {24, 25, 27.245},
                        {25, 26, 27.265}, {39, 40, 27.405}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(CBChannels::all[row.index], (CBChannel{row.number, row.frequencyMHz}));
    }
}

TEST(CBChannelsTest, DefaultChannelIsNineteen) {
    EXPECT_EQ(CBChannels::defaultChannel, (CBChannel{19, 27.185}));
    EXPECT_EQ(CBChannels::defaultChannel, CBChannels::all[18]);
}

// Numbers are signed, so 0 and -1 are valid arguments that must give an empty result, as must 41,
// the first number past the end.
TEST(CBChannelsTest, LookupByNumberGivesNothingOutsideTheTable) {
    struct Row {
        std::int64_t number;
        std::optional<double> frequencyMHz;
    };
    const Row rows[] = {{19, 27.185}, {1, 26.965}, {40, 27.405}, {23, 27.255},
                        {0, std::nullopt}, {41, std::nullopt}, {-1, std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const std::optional<CBChannel> channel = CBChannels::channel(row.number);
        // Fatal, because the comparison below dereferences the row's frequency whenever a channel
        // was found.
        ASSERT_EQ(channel.has_value(), row.frequencyMHz.has_value());
        if (channel) {
            EXPECT_EQ(*channel, (CBChannel{row.number, *row.frequencyMHz}));
        }
    }
}

// Trailing zeros are kept: 27.0 has to appear as 27.000, which default number formatting would
// shorten.
TEST(CBChannelsTest, DisplayNameHasEmDashAndThreeDecimals) {
    struct Row {
        CBChannel channel;
        const char* expected;
    };
    const Row rows[] = {
        {{19, 27.185}, "Channel 19 \u2014 27.185 MHz"},
        {{9, 27.065}, "Channel 9 \u2014 27.065 MHz"},
        {{40, 27.405}, "Channel 40 \u2014 27.405 MHz"},
        {{7, 27.0}, "Channel 7 \u2014 27.000 MHz"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.channel.displayName(), row.expected);
    }
    // Spells the dash as UTF-8 bytes, whereas the escapes in the rows above follow the compiler's
    // execution character set; this pins the actual encoding.
    EXPECT_EQ(CBChannels::all[8].displayName(), "Channel 9 \xE2\x80\x94 27.065 MHz");
}

TEST(CBChannelsTest, EqualityNeedsNumberAndFrequency) {
    // Differs by 0.001 MHz, the last decimal that the display name shows, so equality must not
    // round more coarsely than that.
    EXPECT_NE((CBChannel{19, 27.185}), (CBChannel{19, 27.186}));
    EXPECT_NE((CBChannel{19, 27.185}), (CBChannel{20, 27.185}));
    EXPECT_EQ((CBChannel{19, 27.185}).id(), 19);
}

}  // namespace
}  // namespace kestrova
