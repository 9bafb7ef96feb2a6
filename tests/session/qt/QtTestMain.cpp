#include <QCoreApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

// GoogleTest inside a Qt application: queued reports and timers need an
// application object and its event loop on this, the interface, thread.
int main(int argc, char** argv) {
    // Set here, not by ctest: test discovery runs this binary without ctest's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
