#include "ui/map/MapPluginSettings.h"

#include "elevation/DefaultCacheDirectory.h"

namespace kestrova {

MapPluginSettings MapPluginSettings::openStreetMap() {
    // The map tiles sit beside the elevation tiles, in the application's data folder.
    const auto cacheDirectory = defaultCacheDirectoryForThisUser().parent_path() / "MapTileCache";
    return MapPluginSettings{
        QStringLiteral("osm"),
        QStringLiteral(KESTROVA_MAP_TILE_URL),
        QStringLiteral("Kestrova/" KESTROVA_VERSION),
        QString::fromStdString(cacheDirectory.string()),
        QStringLiteral("\u00a9 <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors"),
    };
}

MapPluginSettings MapPluginSettings::offline() {
    // The plugin waits for every parameter to have a value: null texts would stall it.
    return MapPluginSettings{QStringLiteral("itemsoverlay"), QStringLiteral(""),
                             QStringLiteral("Kestrova/" KESTROVA_VERSION), QStringLiteral(""), QStringLiteral("")};
}

}  // namespace kestrova
