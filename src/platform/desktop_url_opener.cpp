/*
 * Passes URLs to an injected function, or to QDesktopServices::openUrl when the constructor is
 * given an empty one.
 */
#include "platform/desktop_url_opener.h"

#include <QDesktopServices>

namespace warmika {

DesktopUrlOpener::DesktopUrlOpener(OpenFn open)
    : m_open(std::move(open))
{
    if (!m_open)
        m_open = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

bool DesktopUrlOpener::openAllowed(const QUrl &url)
{
    return m_open(url);
}

} // namespace warmika
