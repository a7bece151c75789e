/*
 * Picks two known keys out of the configuration rows and stores each value in its field. Other
 * keys are skipped before their value is checked, so those may hold any type. A key that never
 * appears leaves its field at nothing, and a repeated key keeps the last value.
 */
#include "data/repositories/latest_version_info.h"

#include <QJsonObject>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika {

LatestVersionInfo LatestVersionInfo::fromRows(const QJsonArray &rows)
{
    LatestVersionInfo info;
    for (const QJsonValue &row : rows) {
        if (!row.isObject())
            throw std::runtime_error("app_config row is not an object");
        // A missing or non-text key becomes an empty string, which matches neither name, so that
        // row is skipped.
        const QString key = row[u"key"_s].toString();
        const QJsonValue value = row[u"value"_s];
        std::optional<QString> *target = nullptr;
        if (key == u"latest_version"_s)
            target = &info.latestVersion;
        else if (key == u"latest_download_url"_s)
            target = &info.latestDownloadUrl;
        else
            continue;
        if (!value.isString())
            throw std::runtime_error("app_config value is not text");
        *target = value.toString();
    }
    return info;
}

} // namespace warmika
