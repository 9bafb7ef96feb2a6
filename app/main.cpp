#include "AppCommandLine.h"
#include "KestrovaApp.h"
#include "ui/UiResources.h"
#include "ui/map/MapTileWarnings.h"

#include <QApplication>
#include <QIcon>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Before QApplication, whose platform plugin needs a display.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answer = kestrova::answerWithoutWindow(arguments)) {
        std::cout << answer->text;
        return answer->status;
    }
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
