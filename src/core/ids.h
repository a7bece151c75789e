#pragma once

#include <QString>

namespace warmika {

// A random UUID version 4 as 36 lower-case characters, 8-4-4-4-12.
QString newId();

} // namespace warmika
