#include "data/repositories/update_info_repository.h"

#include "backend/backend_client.h"
#include "core/guarded_future.h"

using namespace Qt::StringLiterals;

namespace warmika {

QFuture<LatestVersionInfo> UpdateInfoRepository::getLatestVersionInfo()
{
    const auto read = guarded::then(
        m_client.selectWhereIn(u"app_config"_s, {u"key"_s, u"value"_s}, u"key"_s,
                               {u"latest_version"_s, u"latest_download_url"_s}),
        &m_client, [](const QJsonArray &rows) { return LatestVersionInfo::fromRows(rows); });
    // No answer reads as "nothing known", which the screen shows as such.
    return guarded::recover(read, &m_client, [] { return LatestVersionInfo{}; });
}

} // namespace warmika
