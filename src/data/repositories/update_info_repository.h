#pragma once

#include "data/repositories/latest_version_info.h"

#include <QFuture>

namespace warmika {

class BackendClient;

// Reads the published version from the backend's app_config table.
class UpdateInfoRepository
{
public:
    explicit UpdateInfoRepository(BackendClient &client)
        : m_client(client)
    {
    }

    // One query; never fails: any failure answers with both fields empty.
    QFuture<LatestVersionInfo> getLatestVersionInfo();

private:
    BackendClient &m_client;
};

} // namespace warmika
