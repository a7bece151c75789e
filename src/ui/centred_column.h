#pragma once

#include <QMargins>

class QBoxLayout;
class QVBoxLayout;
class QWidget;

namespace warmika {

// How a screen's column sits under its app bar: at most `maxWidth` wide and
// centred on a wide window; `around` keeps it off the window's edges.
struct ColumnShape
{
    int maxWidth;
    QMargins margins;
    int spacing;
    QMargins around = {};
};

// Adds the column to `outer` (taking the rest of its height) and returns its
// layout; the column's widget, a child of `owner`, is the layout's parent.
QVBoxLayout *addCentredColumn(QBoxLayout &outer, QWidget &owner, const ColumnShape &shape);

} // namespace warmika
