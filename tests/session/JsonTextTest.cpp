#include "session/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kestrova {
namespace {

TEST(JsonText, NumbersAreTheShortestTextThatReadsBackBitForBit) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {4.0, "4"},
        {1.524, "1.524"},
        {16.09344, "16.09344"},
        {-118.291995, "-118.291995"},
        {0.1 + 0.2, "0.30000000000000004"},
        {3 * 0.3048, "0.9144000000000001"},
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
        {-0.0, "-0.0"},
        {0.0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonText::shortestNumber(c.value), c.text);
        const double back = nlohmann::json::parse(c.text).get<double>();
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << "read back as " << back;
    }
}

TEST(JsonText, NonFiniteNumbersCannotBeWritten) {
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(JsonText::shortestNumber(value), std::domain_error);
        EXPECT_THROW(JsonText::pretty(nlohmann::json{{"a", {1.0, value}}}), std::domain_error);
    }
}

TEST(JsonText, PrettyPrintsWithSortedKeys) {
    nlohmann::json value;
    value["zeta"] = "\xE2\x89\xA5 \"quoted\"";
    value["alpha"] = nlohmann::json::array({nlohmann::json{{"b", 2.5}, {"a", -7}}});
    value["empty"] = nlohmann::json::array();
    value["Mid"] = true;
    EXPECT_EQ(JsonText::pretty(value),
              "{\n"
              "  \"Mid\": true,\n"
              "  \"alpha\": [\n"
              "    {\n"
              "      \"a\": -7,\n"
              "      \"b\": 2.5\n"
              "    }\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"zeta\": \"\xE2\x89\xA5 \\\"quoted\\\"\"\n"
              "}");
    EXPECT_EQ(nlohmann::json::parse(JsonText::pretty(value)), value);
    EXPECT_EQ(JsonText::compact(value),
              "{\"Mid\":true,\"alpha\":[{\"a\":-7,\"b\":2.5}],\"empty\":[],\"zeta\":\"\xE2\x89\xA5 \\\"quoted\\\"\"}");
}

}  // namespace
}  // namespace kestrova
