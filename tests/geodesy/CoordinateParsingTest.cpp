#include "geodesy/CoordinateParsing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <optional>
#include <string>

namespace kestrova {
namespace {

using CoordinateParsing::format;
using CoordinateParsing::parse;

struct ParseCase {
    const char* name;
    std::string text;
    std::optional<GeoCoordinate> expected;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << c.name; }

class CoordinateParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CoordinateParse, GivesTheCoordinateOrNothing) {
    const auto& c = GetParam();
    EXPECT_EQ(parse(c.text), c.expected) << "text: \"" << c.text << "\"";
}

const GeoCoordinate mapPoint{36.578581, -118.291995};

INSTANTIATE_TEST_SUITE_P(
    Separators, CoordinateParse,
    ::testing::Values(ParseCase{"comma and blank", "36.578581, -118.291995", mapPoint},
                      ParseCase{"comma only", "36.578581,-118.291995", mapPoint},
                      ParseCase{"blank only", "36.578581 -118.291995", mapPoint},
                      ParseCase{"extra blanks everywhere", "   36.578581  ,   -118.291995  ", mapPoint},
                      ParseCase{"stray commas", ",36.578581,,-118.291995,", mapPoint},
                      ParseCase{"tab between", "36.578581\t-118.291995", std::nullopt},
                      ParseCase{"line break between", "36.578581\n-118.291995", std::nullopt},
                      ParseCase{"line break after", "36.578581, -118.291995\n", std::nullopt},
                      ParseCase{"tab before", "\t36.578581, -118.291995", std::nullopt},
                      ParseCase{"three numbers", "1, 2, 3", std::nullopt},
                      ParseCase{"one number", "36.578581", std::nullopt},
                      ParseCase{"empty", "", std::nullopt},
                      ParseCase{"only separators", " , ", std::nullopt},
                      ParseCase{"decimal commas", "36,5, 118,2", std::nullopt},
                      ParseCase{"integers joined by a bare comma", "36,118", GeoCoordinate{36, 118}},
                      ParseCase{"embedded NUL", std::string("1\0, 2", 5), std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Ranges, CoordinateParse,
    ::testing::Values(ParseCase{"north-east corner", "90, 180", GeoCoordinate{90, 180}},
                      ParseCase{"south-west corner", "-90, -180", GeoCoordinate{-90, -180}},
                      ParseCase{"latitude above 90", "90.000001, 0", std::nullopt},
                      ParseCase{"latitude below -90", "-90.000001, 0", std::nullopt},
                      ParseCase{"longitude above 180", "0, 180.000001", std::nullopt},
                      ParseCase{"longitude below -180", "0, -180.000001", std::nullopt},
                      ParseCase{"infinity", "inf, 0", std::nullopt},
                      ParseCase{"NaN", "0, nan", std::nullopt},
                      ParseCase{"overflow", "1e400, 0", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    NumberForms, CoordinateParse,
    ::testing::Values(ParseCase{"exponents", "1e1 2e1", GeoCoordinate{10, 20}},
                      ParseCase{"plus signs", "+45, +90.5", GeoCoordinate{45, 90.5}},
                      ParseCase{"bare fraction and trailing point", ".5, 5.", GeoCoordinate{0.5, 5}},
                      ParseCase{"hexadecimal", "0x10, -0x1.8p1", GeoCoordinate{16, -3}},
                      ParseCase{"underflow to zero", "1e-400, 5", GeoCoordinate{0, 5}},
                      ParseCase{"hemisphere letters", "36.5N, 118.2W", std::nullopt},
                      ParseCase{"degree signs", "36.5°, 118.2°", std::nullopt},
                      ParseCase{"exponent without digits", "1e, 2", std::nullopt},
                      ParseCase{"hex prefix without digits", "0x, 2", std::nullopt},
                      ParseCase{"two signs", "--1, 2", std::nullopt},
                      ParseCase{"lone point", "., 2", std::nullopt},
                      ParseCase{"lone sign", "-, 2", std::nullopt},
                      ParseCase{"trailing vertical tab", "1\v, 2", std::nullopt}));

TEST(CoordinateFormat, SixDecimalsWithPrintfRounding) {
    struct Case {
        GeoCoordinate coordinate;
        const char* text;
    };
    const Case cases[] = {
        {{36.578581, -118.291995}, "36.578581, -118.291995"},
        {{0, 0}, "0.000000, 0.000000"},
        {{-0.0000001, -0.0}, "-0.000000, -0.000000"},
        {{-12.5, 179.9999999}, "-12.500000, 180.000000"},
        {{0.0078125, 5e-7}, "0.007812, 0.000000"},  // exact tie rounds to even; 5e-7 is just below the tie
        {{1e20, -90}, "100000000000000000000.000000, -90.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format(c.coordinate), c.text);
    }
}

TEST(CoordinateFormat, ParsingTheFormattedTextGivesTheCoordinateRoundedToSixDecimals) {
    for (double latitude = -90.0; latitude <= 90.0; latitude += 7.3456789123) {
        for (double longitude = -180.0; longitude <= 180.0; longitude += 13.9876543219) {
            const GeoCoordinate c{latitude, longitude};
            SCOPED_TRACE(::testing::PrintToString(c));
            const auto text = format(c);
            const auto parsed = parse(text);
            ASSERT_TRUE(parsed.has_value()) << text;
            EXPECT_NEAR(parsed->latitude, latitude, 5e-7 + 1e-12);
            EXPECT_NEAR(parsed->longitude, longitude, 5e-7 + 1e-12);
            EXPECT_EQ(format(*parsed), text);
        }
    }
}

// A numeric punctuation that writes a decimal comma, as many user locales do.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(CoordinateFormat, TheProcessLocaleChangesNeitherFormattingNorParsing) {
    const std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Also switch the C library to a decimal-comma locale where the machine has one.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) break;
    }
    const auto text = format({36.578581, -118.291995});
    const auto parsed = parse("1.5, -2.25");
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previousGlobal);

    EXPECT_EQ(text, "36.578581, -118.291995");
    EXPECT_EQ(parsed, (GeoCoordinate{1.5, -2.25}));
}

}  // namespace
}  // namespace kestrova
