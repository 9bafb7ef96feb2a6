#include "ui/UrlOpener.h"

#include <QDesktopServices>

namespace kestrova {

bool DesktopUrlOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

}  // namespace kestrova
