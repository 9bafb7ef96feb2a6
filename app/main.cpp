#include "AppCommandLine.h"
#include "KestrovaApp.h"
#include "engine/WorkerCount.h"
#include "ui/UiResources.h"
#include "ui/map/MapTileWarnings.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Before QApplication, whose platform plugin needs a display.
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const bool platformNamed = isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answer = kestrova::answerWithoutWindow(arguments, platformNamed)) {
        std::cout << answer->out;
        std::cerr << answer->err;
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

    kestrova::AppSources sources;
    sources.workerCount = kestrova::defaultWorkerCount(std::getenv(kestrova::workerCountVariable));
    kestrova::KestrovaApp kestrova(std::move(sources));
    kestrova.openWindow();
    return QApplication::exec();
}
