// Entry of the interface tests: a private 0700 runtime folder, one QApplication
// for every test, and the interface library's resources.
#include "ui/UiResources.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir runtimeDir;  // created with mode 0700
    if (runtimeDir.isValid()) setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    kestrova::registerUiResources();
    return RUN_ALL_TESTS();
}
