#pragma once

#include <filesystem>
#include <vector>

class QSettings;

// The "Terrain sources" setting, kept with QSettings: the folders of the user's
// own elevation models, in the order lookups ask them. Functions of the caller's
// thread, as its QSettings object is.
namespace kestrova::TerrainSourceSettings {

// The folders saved last, in order; none when never saved.
std::vector<std::filesystem::path> folders(const QSettings& settings);

// Saves `folders` (an empty list clears the setting) and writes it out.
void setFolders(QSettings& settings, const std::vector<std::filesystem::path>& folders);

}  // namespace kestrova::TerrainSourceSettings
