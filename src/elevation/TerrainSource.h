#pragma once

#include "geodesy/GeoCoordinate.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace kestrova {

// Heights from a source that holds only some places, such as the user's own
// elevation models. Implementations must be safe to call from many threads at once.
class TerrainSource {
public:
    virtual ~TerrainSource() = default;
    // The height at `at` in metres, or none where the source has no coverage or
    // no data (a hole) there, or for a position that is not one. A wait for data
    // gives up once `stop` is requested and throws CoverageCancelled.
    virtual std::optional<double> heightAt(const GeoCoordinate& at, const std::stop_token& stop) = 0;
    // One line for each of the source's files it could not use, naming the file.
    virtual std::vector<std::string> warnings() const { return {}; }
};

}  // namespace kestrova
