// Entry of the form tests: the offscreen platform (set before the application
// exists; test discovery runs this binary without ctest's environment), a private
// 0700 runtime folder, and the interface library's resources.
#include "ui/UiResources.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;  // created with mode 0700
    if (runtimeDir.isValid()) qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kestrova::registerUiResources();
    return RUN_ALL_TESTS();
}
