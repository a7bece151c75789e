#include "ui/plain_table_view.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace warmika {

PlainTableView::PlainTableView(const QString &name, QAbstractItemModel *model, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(name);
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(44);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    // Cells line up with the headings; the row under the keyboard is marked
    // whole, not one cell of it.
    setProperty("look", u"plainCells"_s);
}

} // namespace warmika
