#pragma once

#include <QFuture>
#include <QUrl>

namespace warmika {

// Opens web links in the user's browser. Only http and https links are ever
// handed on: a link built from shop data (a phone number, a download address)
// must not be able to start some other program through a custom scheme.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // Resolves true when the link reached a browser; false when it was refused
    // or the desktop could not open it (no browser, no handler).
    QFuture<bool> open(const QUrl &url);

    static bool isAllowed(const QUrl &url);

protected:
    // Called only with links that passed isAllowed().
    virtual QFuture<bool> openAllowed(const QUrl &url) = 0;
};

} // namespace warmika
