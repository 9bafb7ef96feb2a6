#include "KestrovaApp.h"
#include "engine/WorkerCount.h"
#include "ui/UiResources.h"
#include "ui/map/MapTileWarnings.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    kestrova::silenceMapTileFetchWarnings();
    kestrova::registerUiResources();
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setDesktopFileName(QStringLiteral("kestrova"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrova/icons/kestrova.svg")));

    kestrova::AppSources sources;
    sources.workerCount = kestrova::defaultWorkerCount(std::getenv(kestrova::workerCountVariable));
    kestrova::KestrovaApp kestrova(std::move(sources));
    kestrova.openWindow();
    return QApplication::exec();
}
