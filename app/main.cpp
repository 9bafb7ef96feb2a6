#include "KestrovaApp.h"
#include "ui/UiResources.h"
#include "ui/map/MapTileWarnings.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    kestrova::silenceMapTileFetchWarnings();
    kestrova::registerUiResources();
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setDesktopFileName(QStringLiteral("kestrova"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrova/icons/kestrova.svg")));

    kestrova::KestrovaApp kestrova;
    kestrova.openWindow();
    return QApplication::exec();
}
