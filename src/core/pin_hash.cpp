/*
 * The same PIN gives the same text, so hashes can be compared directly.
 */
#include "core/pin_hash.h"

#include <QCryptographicHash>

namespace warmika {

QString hashPin(const QString &pin)
{
    const QByteArray digest = QCryptographicHash::hash(pin.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

} // namespace warmika
