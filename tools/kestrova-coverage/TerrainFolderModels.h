#pragma once

#include "elevation/PostSpacing.h"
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
    // The north-south spacing of the posts of the model that has data at `at`, and
    // its file, or none when no model has; gives up with CoverageCancelled once
    // `stop` is requested.
    virtual std::optional<TerrainPostSpacing> postSpacing(const GeoCoordinate& at, const std::stop_token& stop) = 0;
};

}  // namespace kestrova
