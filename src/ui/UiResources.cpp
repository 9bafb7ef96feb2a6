#include "ui/UiResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerKestrovaUiResources() { Q_INIT_RESOURCE(kestrova_ui); }

namespace kestrova {

void registerUiResources() { registerKestrovaUiResources(); }

}  // namespace kestrova
