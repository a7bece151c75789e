/*
 * Builds the update state from the running and the published version, and orders version strings.
 * Each string is cut at its dots into a fixed array of three numbers. The arrays are compared from
 * the left, so the first differing part decides.
 */
#include "features/update/update_status.h"

#include "data/repositories/latest_version_info.h"

#include <QStringList>

#include <array>

namespace warmika {

namespace {

constexpr int kComparedParts = 3;

quint64 partValue(const QString &part)
{
    if (part.isEmpty())
        return 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return 0; // "v1", "1-beta", " 2": not a plain number
    }
    // A part of digits alone can still exceed 64 bits; the conversion then fails and it counts as
    // 0.
    bool ok = false;
    const quint64 value = part.toULongLong(&ok);
    return ok ? value : 0;
}

std::array<quint64, kComparedParts> parts(const QString &version)
{
    std::array<quint64, kComparedParts> result{};
    const QStringList split = version.split(u'.');
    for (int i = 0; i < kComparedParts && i < split.size(); ++i)
        result[i] = partValue(split[i]);
    return result;
}

} // namespace

UpdateStatus UpdateStatus::from(const QString &currentVersion, const LatestVersionInfo &latest)
{
    return {currentVersion, latest.latestVersion, latest.latestDownloadUrl};
}

int UpdateStatus::compareVersions(const QString &a, const QString &b)
{
    const auto left = parts(a);
    const auto right = parts(b);
    // "1.10.0" against "1.9.5" gives 1,10,0 and 1,9,5: the second parts differ, 10 is larger, so
    // the result is 1.
    for (int i = 0; i < kComparedParts; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

} // namespace warmika
