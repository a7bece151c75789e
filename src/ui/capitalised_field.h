#pragma once

#include <QString>

class QLineEdit;

namespace warmika {

// "budi santoso" -> "Budi Santoso": the first letter of each word in capitals,
// the rest left as written.
QString capitaliseWords(const QString &text);

// Capitalises each word of `field` as it is typed, keeping the cursor where it was.
void capitaliseWordsAsTyped(QLineEdit *field);

} // namespace warmika
