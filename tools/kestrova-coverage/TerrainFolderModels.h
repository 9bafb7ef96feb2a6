#pragma once

#include "elevation/TerrainSource.h"
#include "geodesy/GeoCoordinate.h"

#include <optional>

namespace kestrova {

// The elevation models of the --terrain-dir folders as the command reads them:
// their heights, as a TerrainSource, and the spacing of the posts that answer at
// a place (the heat map lies on them).
// Threads: thread-safe, as a TerrainSource must be.
class TerrainFolderModels : public TerrainSource {
public:
    // The north-south spacing of the posts, in arc-seconds, of the model that has
    // data at `at`, or none when no model has.
    virtual std::optional<double> postSpacingArcSeconds(const GeoCoordinate& at) = 0;
};

}  // namespace kestrova
