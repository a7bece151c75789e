#pragma once

#include "platform/url_opener.h"

#include <QList>

namespace warmika::testing {

// Records every link that passed the http/https check; answers `answer`.
class RecordingUrlOpener : public UrlOpener
{
public:
    QList<QUrl> opened;
    bool answer = true;

protected:
    QFuture<bool> openAllowed(const QUrl &url) override
    {
        opened.append(url);
        return QtFuture::makeReadyFuture(answer);
    }
};

} // namespace warmika::testing
