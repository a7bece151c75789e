#pragma once

#include <QString>

namespace warmika {

// SHA-256 of the PIN's UTF-8 bytes as 64 lower-case hex characters, unsalted:
// existing database files hold hashes in exactly this form.
QString hashPin(const QString &pin);

} // namespace warmika
