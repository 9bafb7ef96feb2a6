#pragma once

namespace kestrova {

// Registers the interface library's Qt resources (QML, logo, icons). A static
// library's resources are not registered by themselves: each program calls this
// once at start, before building any view. Interface thread only.
void registerUiResources();

}  // namespace kestrova
