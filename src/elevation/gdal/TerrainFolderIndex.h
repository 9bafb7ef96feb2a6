#pragma once

#include "elevation/FootprintIndex.h"
#include "elevation/gdal/TerrainFile.h"

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

namespace kestrova {

// The elevation models of the user's terrain folders, looked through once: each
// file's posts in latitude and longitude and how to read it, in the order lookups
// ask them, the 1° cells each footprint meets, and one line for each folder or
// file that could not be used. Immutable once made: safe to share between threads.
struct TerrainFolderIndex {
    std::vector<TerrainFile> files;
    FootprintIndex footprints;
    std::vector<std::string> warnings;
};

// Looks through `folders` in order, each with its subfolders (files in order of
// their paths; hidden files and folders left out; a file reached twice counted
// once), and inspects every file with GDAL. A missing or unreadable folder and a
// file that is not an elevation model are warned of in one line each, naming
// them, e.g. "Terrain file skipped: /data/dem/broken.tif: GDAL cannot read it
// (...)"; documents, side files and pictures are passed over quietly. Throws
// CoverageCancelled once `stop` is requested. Safe from any thread.
TerrainFolderIndex indexTerrainFolders(const std::vector<std::filesystem::path>& folders,
                                       const std::stop_token& stop = {});

}  // namespace kestrova
