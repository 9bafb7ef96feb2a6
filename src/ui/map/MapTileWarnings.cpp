#include "ui/map/MapTileWarnings.h"

#include <QtGlobal>

#include <cstdio>

namespace kestrova {

namespace {

void writeUnlessMapTileWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && isMapTileFetchWarning(message)) return;
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

}  // namespace

bool isMapTileFetchWarning(const QString& message) {
    return message.startsWith(QLatin1String("QGeoTileRequestManager: Failed to fetch tile"));
}

void silenceMapTileFetchWarnings() { qInstallMessageHandler(writeUnlessMapTileWarning); }

}  // namespace kestrova
