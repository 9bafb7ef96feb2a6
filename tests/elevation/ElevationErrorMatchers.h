#pragma once

#include "elevation/ElevationError.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova::testing {

// Runs `call` and expects it to throw an ElevationError with exactly `description`.
template <typename Call>
void expectElevationError(Call&& call, const std::string& description) {
    try {
        call();
        ADD_FAILURE() << "no error; expected \"" << description << "\"";
    } catch (const ElevationError& error) {
        EXPECT_EQ(std::string(error.what()), description);
    }
}

}  // namespace kestrova::testing
