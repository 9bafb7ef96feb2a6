#include "ui/CoverageMapView.h"
#include "ui/LogoHeaderView.h"
#include "ui/UiResources.h"

#include <QApplication>
#include <QIcon>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    kestrova::registerUiResources();
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setDesktopFileName(QStringLiteral("kestrova"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestrova/icons/kestrova.svg")));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Kestrova"));
    window.setMinimumSize(980, 640);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new kestrova::LogoHeaderView(100));
    column->addWidget(new kestrova::CoverageMapView(kestrova::MapPluginSettings::openStreetMap(), std::nullopt,
                                                    kestrova::GeoCoordinate{36.578581, -118.291995},
                                                    QStringLiteral("CB station")),
                      1);
    window.show();
    return QApplication::exec();
}
