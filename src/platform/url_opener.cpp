/*
 * Passes a link to openAllowed() when isAllowed() accepts it, and otherwise answers false at once.
 */
#include "platform/url_opener.h"

using namespace Qt::StringLiterals;

namespace warmika {

QFuture<bool> UrlOpener::open(const QUrl &url)
{
    if (!isAllowed(url))
        return QtFuture::makeReadyFuture(false);
    return openAllowed(url);
}

bool UrlOpener::isAllowed(const QUrl &url)
{
    // A mailto: link is valid but has no host.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https"_s || scheme == u"http"_s;
}

} // namespace warmika
