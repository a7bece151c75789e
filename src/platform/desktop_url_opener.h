#pragma once

#include "platform/url_opener.h"

#include <QString>

#include <chrono>
#include <functional>

namespace warmika {

// Opens links with the desktop's default browser. On a Linux desktop the link
// goes to the desktop's opener program (xdg-open) and its exit tells whether
// it worked: Qt's own opener only says it could start that program, so "no
// method available" would pass for success. An opener still running after a
// while has started a browser that holds it: that counts as opened.
class DesktopUrlOpener : public UrlOpener
{
public:
    using OpenFn = std::function<bool(const QUrl &)>;

    struct Options
    {
        // The opener program; empty looks for xdg-open on a Linux desktop and
        // otherwise uses `open`.
        QString launcher;
        // Stands in for QDesktopServices::openUrl where no launcher is used.
        OpenFn open;
        std::chrono::milliseconds patience{5000};
    };

    DesktopUrlOpener();
    explicit DesktopUrlOpener(Options options);

protected:
    QFuture<bool> openAllowed(const QUrl &url) override;

private:
    QFuture<bool> launch(const QUrl &url) const;

    Options m_options;
};

} // namespace warmika
