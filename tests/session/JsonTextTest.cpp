#include "session/JsonText.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace kestrova {
namespace {

TEST(JsonText, NonFiniteNumbersCannotBeWritten) {
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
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
