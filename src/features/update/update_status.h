#pragma once

#include <QString>

#include <optional>

namespace warmika {

struct LatestVersionInfo;

// What the update screen shows: this program's version against the newest
// published one.
struct UpdateStatus
{
    QString currentVersion;
    std::optional<QString> latestVersion;
    std::optional<QString> downloadUrl;

    static UpdateStatus from(const QString &currentVersion, const LatestVersionInfo &latest);

    // Only a strictly newer published version counts; an equal or older one
    // (a test build, say) is up to date.
    bool isUpdateAvailable() const
    {
        return latestVersion && compareVersions(*latestVersion, currentVersion) > 0;
    }

    // Negative, zero or positive as `a` is older than, equal to or newer than
    // `b`. Dotted whole numbers compared as numbers over the first three parts;
    // a missing part, or one that is not a plain whole number, counts as 0.
    static int compareVersions(const QString &a, const QString &b);
};

} // namespace warmika
