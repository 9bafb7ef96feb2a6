#pragma once

#include <QString>

namespace kestrova {

// True for the warning QtLocation prints each time it gives up on a basemap tile.
// Offline, or with the tile server down, it prints one per tile of every view;
// the map simply stays blank there, so the user loses nothing by not seeing them.
bool isMapTileFetchWarning(const QString& message);

// Routes Qt's messages to standard error as usual, without those warnings. Call
// once at start, on the interface thread, before any map exists.
void silenceMapTileFetchWarnings();

}  // namespace kestrova
