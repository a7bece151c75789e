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
    bool openAllowed(const QUrl &url) override
    {
        opened.append(url);
        return answer;
    }
};

} // namespace warmika::testing
