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

// One line for the user under the model picker: what the model assumes and
// where it holds.
constexpr std::string_view explanation(CBPredictionModel model) {
    switch (model) {
    case CBPredictionModel::cbLineOfSight:
        return "Assumes the ground's reflection cancels the direct wave and ignores the ground wave: most pessimistic "
               "for vertical antennas, and nothing beyond the radio horizon.";
    case CBPredictionModel::longleyRice:
        return "Terrain, diffraction and troposcatter for median conditions, validated from 40 MHz: at 27 MHz an "
               "estimate, with no surface wave.";
    case CBPredictionModel::groundWave:
        return "The ITU method for this band (ITU-R P.368): the surface wave over real ground, carried over the "
               "terrain; valid from 10 kHz to 30 MHz.";
    }
    return {};
}

}  // namespace kestrova
