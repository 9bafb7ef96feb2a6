// The kestrova-coverage terrain module: the --terrain-dir folders' models read
// with GDAL, loaded by the command when a run names a terrain folder
// (ModuleTerrainFolders), so that other runs never load GDAL for them.
#include "GdalTerrainFolders.h"

extern "C" __attribute__((visibility("default"))) kestrova::TerrainFolderOpener* kestrova_new_terrain_folders() {
    return new kestrova::GdalTerrainFolders();
}
