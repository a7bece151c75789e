/*
 * Reads the system clock and names the zone file, leaving a TZ already set untouched.
 */
#include "core/clock.h"

#include <QFileInfo>

namespace warmika {

QDateTime nowUtc()
{
    return QDateTime::currentDateTimeUtc();
}

void pinLocalTimeZone()
{
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace warmika
