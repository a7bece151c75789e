#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace warmika {

// A field a list is searched with: the magnifier in front, the hint in grey,
// and (unless told otherwise) the little cross that empties it.
QLineEdit *searchField(const QString &objectName, const QString &placeholder, QWidget *parent,
                       bool clearButton = true);

} // namespace warmika
