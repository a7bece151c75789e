#pragma once

#include "platform/url_opener.h"

#include <functional>

namespace warmika {

// Opens links with the desktop's default browser.
class DesktopUrlOpener : public UrlOpener
{
public:
    using OpenFn = std::function<bool(const QUrl &)>;

    // `open` stands in for QDesktopServices::openUrl in tests.
    explicit DesktopUrlOpener(OpenFn open = {});

protected:
    bool openAllowed(const QUrl &url) override;

private:
    OpenFn m_open;
};

} // namespace warmika
