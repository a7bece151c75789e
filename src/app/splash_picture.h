#pragma once

#include <QPixmap>

namespace warmika {

// The picture of the launch splash: the till emblem, the program's name and
// its version on navy.
QPixmap splashPicture(const QString &version);

} // namespace warmika
