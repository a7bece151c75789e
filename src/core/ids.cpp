/*
 * Drops the braces from Qt's random UUID, leaving 36 characters.
 */
#include "core/ids.h"

#include <QUuid>

namespace warmika {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace warmika
