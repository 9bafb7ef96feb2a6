#include "base/JsonNumber.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace kestrova {
namespace {

TEST(JsonNumberTest, ShortestIsTheShortestTextThatReadsBackBitForBit) {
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
        EXPECT_EQ(JsonNumber::shortest(c.value), c.text);
        const double back = nlohmann::json::parse(c.text).get<double>();
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << "read back as " << back;
    }
}

TEST(JsonNumberTest, NonFiniteNumbersCannotBeWritten) {
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(JsonNumber::shortest(value), std::domain_error);
    }
}

TEST(JsonNumberTest, RequiredReadsAnyNumberAndRefusesAnythingElse) {
    const auto object = nlohmann::json::parse(R"({"float": -118.291995, "whole": 19, "big": 18446744073709551615,
                                                 "text": "4", "flag": true, "nothing": null})");
    EXPECT_EQ(JsonNumber::required(object, "float"), -118.291995);
    EXPECT_EQ(JsonNumber::required(object, "whole"), 19.0);
    EXPECT_EQ(JsonNumber::required(object, "big"), 18446744073709551615.0);
    for (const char* key : {"text", "flag", "nothing", "missing"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(JsonNumber::required(object, key), nlohmann::json::exception);
    }
    EXPECT_THROW(JsonNumber::required(nlohmann::json::array({1.0}), "float"), nlohmann::json::exception);
}

}  // namespace
}  // namespace kestrova
