#pragma once

#include <QString>

namespace kestrova {

// Which QtLocation plugin draws the basemap, and how. Plain value.
struct MapPluginSettings {
    QString pluginName;
    QString customTileUrl;       // "%z/%x/%y" template of the custom URL map type
    QString userAgent;
    QString tileCacheDirectory;  // empty: the plugin's own default
    QString attribution;         // shown on the map, rich text

    // The OpenStreetMap basemap of the application: the build's tile URL, a
    // User-Agent naming Kestrova and its version, the tile cache beside the
    // elevation cache. Reads this user's environment for the cache folder.
    static MapPluginSettings openStreetMap();

    // A basemap that draws no tiles and needs no network (the itemsoverlay plugin).
    static MapPluginSettings offline();
};

}  // namespace kestrova
