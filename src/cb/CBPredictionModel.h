#pragma once

#include "base/RawValue.h"

#include <array>
#include <string_view>

namespace kestrova {

// How a station's coverage and contacts are predicted: the CB model (the line of
// sight gate with plane-earth loss), the Irregular Terrain Model or the ground
// wave of ITU-R P.368 over the terrain. Raw values
// are the saved form and the identity. Constant data and pure functions:
// thread-safe.
enum class CBPredictionModel { cbLineOfSight, longleyRice, groundWave };

template <>
struct RawValueCases<CBPredictionModel> {
    static constexpr std::array cases{CBPredictionModel::cbLineOfSight, CBPredictionModel::longleyRice,
                                      CBPredictionModel::groundWave};
};

constexpr std::string_view rawValue(CBPredictionModel model) {
    switch (model) {
    case CBPredictionModel::cbLineOfSight: return "cbLineOfSight";
    case CBPredictionModel::longleyRice: return "longleyRice";
    case CBPredictionModel::groundWave: return "groundWave";
    }
    return {};
}

constexpr std::string_view displayName(CBPredictionModel model) {
    switch (model) {
    case CBPredictionModel::cbLineOfSight: return "CB line of sight (plane earth)";
    case CBPredictionModel::longleyRice: return "Longley\u2013Rice (ITM)";
    case CBPredictionModel::groundWave: return "Ground wave (ITU-R P.368)";
    }
    return {};
}

// The name kestrova-coverage's --model takes.
constexpr std::string_view commandName(CBPredictionModel model) {
    switch (model) {
    case CBPredictionModel::cbLineOfSight: return "cb-los";
    case CBPredictionModel::longleyRice: return "itm";
    case CBPredictionModel::groundWave: return "groundwave";
    }
    return {};
}

}  // namespace kestrova
