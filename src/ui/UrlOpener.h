#pragma once

#include <QUrl>

namespace kestrova {

// Hands a URL to the system (a mail draft to the mail client). The desktop one
// asks QDesktopServices; tests answer themselves.
// Threads: used on the interface thread.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the system could not open it (no mail client, no xdg-open).
    virtual bool open(const QUrl& url) = 0;
};

// QDesktopServices::openUrl.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

}  // namespace kestrova
