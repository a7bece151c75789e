#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

namespace warmika {

// The newest published version and where to download it; both nothing when the
// backend could not be read.
struct LatestVersionInfo
{
    std::optional<QString> latestVersion;
    std::optional<QString> latestDownloadUrl;

    // From app_config rows of {key, value}. Throws std::runtime_error when a row
    // is not an object or a value of a wanted key is not text.
    static LatestVersionInfo fromRows(const QJsonArray &rows);

    friend bool operator==(const LatestVersionInfo &, const LatestVersionInfo &) = default;
};

} // namespace warmika
