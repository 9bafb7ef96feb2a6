#include "StationFileNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(StationFileNames, NamesMadeSafe) {
    struct Case {
        std::string name;
        std::string stem;
    };
    const Case cases[] = {
        {"Home base", "Home_base"},
        {"Ridge, north (12 W)", "Ridge_north_12_W"},
        {"../../etc/passwd", "etc_passwd"},
        {"C:\\Users\\cb", "C_Users_cb"},
        {".hidden", "hidden"},
        {"--help", "help"},
        {"a__b  c\t\td", "a_b_c_d"},
        {"tab\there\nnew line", "tab_here_new_line"},
        {"Zürich Süd", "Zürich_Süd"},
        {"Ост 1", "Ост_1"},
        {"right\u202Eto left", "right_to_left"},   // a bidirectional override
        {"zero\u200Bwidth", "zero_width"},
        {"no\u00A0break", "no_break"},
        {"K\xFF" "1", "K_1"},                  // not UTF-8
        {"", "station"},
        {"***", "station"},
        {"CON", "CON_"},
        {"nul.txt", "nul_.txt"},
        {"com1", "com1_"},
        {"LPT9.log", "LPT9_.log"},
        {"com0", "com0"},  // Windows reserves COM1 to COM9 and LPT1 to LPT9 only
        {"lpt0", "lpt0"},
        {"console", "console"},
        {"v1.2", "v1.2"},
        {std::string(200, 'a'), std::string(StationFileNames::maxStemBytes, 'a')},
        // The cut keeps whole characters: the 40th "ü" would end one byte past the limit.
        {"x" + repeated("ü", 40), "x" + repeated("ü", 39)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StationFileNames::safeStem(c.name), c.stem);
    }
}

TEST(StationFileNames, RepeatedNamesAreNumberedInOrderWhateverTheirCase) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> patterns;
        std::vector<std::string> stems;
    };
    const std::vector<std::string> summary{"{name}.txt"};
    const Case cases[] = {
        {"repeats", {"Home", "Ridge", "Home", "Home"}, summary, {"Home", "Ridge", "Home-2", "Home-3"}},
        {"names that are the same once made safe", {"Home base", "Home_base", "Home, base"}, summary,
         {"Home_base", "Home_base-2", "Home_base-3"}},
        {"case alone does not tell files apart everywhere", {"Ridge", "RIDGE", "ridge"}, summary,
         {"Ridge", "RIDGE-2", "ridge-3"}},
        {"a given name that a number took", {"a", "a", "a-2"}, summary, {"a", "a-2", "a-2-2"}},
        {"atlas.csv is not a station's CSV", {"atlas", "Atlas"}, {"{name}.txt", "{name}.csv"}, {"atlas-2", "Atlas-3"}},
        {"atlas is free without a CSV pattern", {"atlas"}, summary, {"atlas"}},
        {"patterns that meet across stations", {"a.x", "a"}, {"{name}.csv", "{name}.x.csv"}, {"a.x", "a-2"}},
        {"empty names", {"", ""}, summary, {"station", "station-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StationFileNames::uniqueStems(c.names, c.patterns, {"atlas.csv"}), c.stems);
    }
}

TEST(StationFileNames, PatternsTakeTheStemWhereverNameStands) {
    EXPECT_EQ(StationFileNames::expand("{name}.geojson", "Home"), "Home.geojson");
    EXPECT_EQ(StationFileNames::expand("wedges-{name}-{name}.kml", "a"), "wedges-a-a.kml");
    EXPECT_EQ(StationFileNames::expand("{nam}.kml", "a"), "{nam}.kml");
}

}  // namespace
}  // namespace kestrova
