/*
 * Builds a padded row holding one width-limited widget, whose layout the caller fills.
 */
#include "ui/centred_column.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace warmika {

QVBoxLayout *addCentredColumn(QBoxLayout &outer, QWidget &owner, const ColumnShape &shape)
{
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(shape.around);
    outer.addLayout(centre, 1);
    auto *body = new QWidget(&owner);
    // Beyond this width the row has space left over, and the widget sits in its middle.
    body->setMaximumWidth(shape.maxWidth);
    centre->addWidget(body, 1);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(shape.margins);
    column->setSpacing(shape.spacing);
    return column;
}

} // namespace warmika
