#include "core/clock.h"

namespace warmika {

QDateTime nowUtc()
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace warmika
