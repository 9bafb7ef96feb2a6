// Writes the synthetic `.hgt` tile of a cell into a folder, as the tile cache
// holds it:  startup_tile FOLDER SW_LAT SW_LON SIDE   (side 1201 or 3601)
#include "elevation/SRTMTileNaming.h"
#include "support/SyntheticTerrain.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: startup_tile FOLDER SW_LAT SW_LON SIDE\n");
        return 2;
    }
    const long latitude = std::strtol(argv[2], nullptr, 10);
    const long longitude = std::strtol(argv[3], nullptr, 10);
    const long side = std::strtol(argv[4], nullptr, 10);
    const auto bytes = kestrova::testing::SyntheticTerrain::tileBytes(latitude, longitude, side);
    const kestrova::SRTMTileNaming::TileCorner corner{latitude, longitude};
    const std::string file = std::string(argv[1]) + "/" + kestrova::SRTMTileNaming::tileKey(corner) + ".hgt";
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "could not write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}
