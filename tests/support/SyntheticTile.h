#pragma once

#include "elevation/ElevationTile.h"
#include "geodesy/GeoCoordinate.h"
#include "support/SyntheticTerrain.h"

#include <cstdint>
#include <vector>

// The synthetic cell N36W119 at 1201 posts a side, as the SRTM tests serve and
// cache it: its bytes, a point inside it and the height the tile gives anywhere
// in it.
namespace kestrova::testing {

inline const GeoCoordinate inSyntheticTile{36.6, -118.2};

inline const std::vector<std::uint8_t>& syntheticTileBytes() {
    static const auto bytes = SyntheticTerrain::tileBytes(36, -119, 1201);
    return bytes;
}

inline double syntheticTileHeight(const GeoCoordinate& at) {
    static const auto tile = ElevationTile::fromRawBigEndianData(36, -119, syntheticTileBytes());
    return tile->interpolatedElevation(at.latitude, at.longitude);
}

}  // namespace kestrova::testing
