#pragma once

#include <QTableView>

namespace warmika {

// A read-only table of records, one row per record, styled by the theme's
// "plainCells": no grid, left-aligned headings, 44 px rows, the whole row
// chosen and marked under the keyboard, alternate rows tinted. The columns
// stretch to the width unless the caller says otherwise.
class PlainTableView : public QTableView
{
    Q_OBJECT

public:
    PlainTableView(const QString &name, QAbstractItemModel *model, QWidget *parent = nullptr);
};

} // namespace warmika
