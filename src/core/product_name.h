#pragma once

#include <QString>

namespace warmika {

// The program's name wherever a person reads it: the window, the splash, the
// screens, the messages and the documents it writes. File and folder names
// ("warmika.sqlite", "Warmika Backup", the settings folder) are names of their
// own and do not follow it.
inline const QString kProductName = QStringLiteral("Warmika");

} // namespace warmika
