#pragma once

#include <QFile>
#include <QString>

namespace warmika::bench {

// The machine's load average over 1, 5 and 15 minutes ("0.52 0.61 0.70"),
// printed beside the figures: a busy machine makes every figure slower.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 2);
}

} // namespace warmika::bench
