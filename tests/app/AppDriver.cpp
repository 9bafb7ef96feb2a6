// Kestrova's application object in a process of its own, started against a
// given tile server, cache folder and settings file, with the offline basemap. It
// reads one command a line on standard input and answers "ready" once its window
// shows:
//   calculate         starts a coverage run in every open window
//   report            once the first window's run has ended, answers
//                     "notice: " and its terrain notice (lines joined by " | ")
//   terrain FOLDER    what choosing FOLDER as the only terrain folder in
//                     File › Preferences… does
//   screenshot FILE   once the first window's run has ended and the map has
//                     had a moment to draw, saves the window as a PNG and
//                     answers "saved: FILE"
//   quit              what File › Quit does
//   close             closes the first open window
// Usage: kestrova_app_driver TILE_SERVER_URL CACHE_FOLDER SETTINGS_FILE
#include "KestrovaApp.h"
#include "engine/WorkerCount.h"
#include "session/qt/CBViewModel.h"
#include "ui/MainWindow.h"
#include "ui/UiResources.h"
#include "ui/map/MapTileWarnings.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QList<kestrova::MainWindow*> openWindows() {
    QList<kestrova::MainWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<kestrova::MainWindow*>(widget); window && window->isVisible())
            windows.push_back(window);
    }
    return windows;
}

void quitAsTheMenuDoes(kestrova::MainWindow* window) {
    for (QAction* menu : window->menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == QStringLiteral("Quit")) action->trigger();
        }
    }
}

// Answers with the first window's terrain notice once its run has ended.
void reportWhenIdle(kestrova::MainWindow* window) {
    kestrova::CBViewModel& session = window->session();
    if (session.isCalculating()) {
        QTimer::singleShot(50, window, [window] { reportWhenIdle(window); });
        return;
    }
    const QString notice = session.terrainNotice().replace(QStringLiteral("\n"), QStringLiteral(" | "));
    std::printf("notice: %s\n", notice.toUtf8().constData());
    std::fflush(stdout);
}

// Saves the first window as FILE once its run has ended and the map has drawn it.
void screenshotWhenIdle(kestrova::MainWindow* window, const QString& file) {
    if (window->session().isCalculating()) {
        QTimer::singleShot(50, window, [window, file] { screenshotWhenIdle(window, file); });
        return;
    }
    QTimer::singleShot(1500, window, [window, file] {
        const bool saved = window->grab().save(file);
        std::printf("%s: %s\n", saved ? "saved" : "not saved", file.toUtf8().constData());
        std::fflush(stdout);
    });
}

void obey(const std::string& command, kestrova::KestrovaApp& kestrova) {
    const QList<kestrova::MainWindow*> windows = openWindows();
    if (command.starts_with("terrain ")) {
        kestrova.useTerrainFolders({std::filesystem::path(command.substr(8))});
    } else if (command == "report" && !windows.isEmpty()) {
        reportWhenIdle(windows.front());
    } else if (command.starts_with("screenshot ") && !windows.isEmpty()) {
        screenshotWhenIdle(windows.front(), QString::fromStdString(command.substr(11)));
    } else if (command == "calculate") {
        for (kestrova::MainWindow* window : windows) window->session().runCoverageCalculation();
    } else if (command == "quit" && !windows.isEmpty()) {
        quitAsTheMenuDoes(windows.front());
    } else if (command == "close" && !windows.isEmpty()) {
        windows.front()->close();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kestrova_app_driver TILE_SERVER_URL CACHE_FOLDER SETTINGS_FILE\n");
        return 2;
    }
    QApplication app(argc, argv);
    kestrova::silenceMapTileFetchWarnings();
    kestrova::registerUiResources();
    kestrova::KestrovaApp kestrova(kestrova::AppSources{
        argv[1], std::filesystem::path(argv[2]), kestrova::MapPluginSettings::offline(), std::filesystem::path(argv[3]),
        kestrova::defaultWorkerCount(std::getenv(kestrova::workerCountVariable))});
    kestrova.openWindow();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string line;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c = 0;
        while (::read(STDIN_FILENO, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            obey(line, kestrova);
            line.clear();
            return;
        }
        input.setEnabled(false);  // standard input closed
    });
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
