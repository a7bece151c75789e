/*
 * Queries two app_config rows in one go and has LatestVersionInfo read them.
 */
#include "data/repositories/update_info_repository.h"

#include "backend/backend_client.h"

using namespace Qt::StringLiterals;

namespace warmika {

QFuture<LatestVersionInfo> UpdateInfoRepository::getLatestVersionInfo()
{
    // Both continuations name m_client as context, so they run in the thread it lives in.
    return m_client
        .selectWhereIn(u"app_config"_s, {u"key"_s, u"value"_s}, u"key"_s,
                       {u"latest_version"_s, u"latest_download_url"_s})
        .then(&m_client, [](const QJsonArray &rows) { return LatestVersionInfo::fromRows(rows); })
        .onFailed(&m_client, [] { return LatestVersionInfo{}; });
}

} // namespace warmika
