#include "base/TextFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

namespace kestrova {
namespace {

struct Row {
    double value;
    const char* general;  // %g
    const char* fixed3;   // %.3f
};

const Row rows[] = {
    {5.0, "5", "5.000"},
    {12.5, "12.5", "12.500"},
    {4.0000001, "4", "4.000"},
    {27.185, "27.185", "27.185"},
    {0.0001, "0.0001", "0.000"},
    {0.00001, "1e-05", "0.000"},
    {123456.0, "123456", "123456.000"},
    {1234567.0, "1.23457e+06", "1234567.000"},
    {-0.5, "-0.5", "-0.500"},
    {1000.0, "1000", "1000.000"},
    {26.9655, "26.9655", "26.965"},  // the binary value lies just below the half
    {std::numeric_limits<double>::infinity(), "inf", "inf"},
};

TEST(TextFormatTest, MatchesPrintfInTheCLocale) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.general);
        EXPECT_EQ(TextFormat::general(row.value), row.general);
        EXPECT_EQ(TextFormat::fixed(row.value, 3), row.fixed3);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", row.value);
        EXPECT_EQ(TextFormat::general(row.value), buffer);
        std::snprintf(buffer, sizeof buffer, "%.3f", row.value);
        EXPECT_EQ(TextFormat::fixed(row.value, 3), buffer);
    }
    EXPECT_EQ(TextFormat::integer(19), "19");
    EXPECT_EQ(TextFormat::integer(-7), "-7");
}

// Where a locale with a decimal comma is installed, the texts keep their ".".
TEST(TextFormatTest, IgnoresTheProcessLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    bool switched = false;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma installed";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", 12.5);
    const std::string localized = buffer;
    const std::string general = TextFormat::general(12.5);
    const std::string fixed = TextFormat::fixed(27.185, 3);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(localized, "12,5") << "the locale switch took effect";
    EXPECT_EQ(general, "12.5");
    EXPECT_EQ(fixed, "27.185");
}

}  // namespace
}  // namespace kestrova
