/*
 * Keeps a row for each returnable line and passes on the rows' changes as its own changed()
 * signal. setLines() rebuilds the rows from a fresh reading and carries earlier choices over by
 * item id; requests() collects what the rows hold now.
 */
#include "features/returns/return_lines_section.h"

#include "features/returns/return_line_row.h"
#include "ui/qty_stepper.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QFrame *lineDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("divider", true);
    return line;
}

} // namespace

ReturnLinesSection::ReturnLinesSection(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"returnLines"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(u"Barang yang diretur"_s, this);
    title->setProperty("role", u"title"_s);
    head->addWidget(title, 1);
    m_all = new QPushButton(u"Retur Semua"_s, this);
    m_all->setObjectName(u"returnAll"_s);
    m_all->setProperty("variant", u"text"_s);
    m_all->setAutoDefault(false);
    connect(m_all, &QPushButton::clicked, this, &ReturnLinesSection::returnAll);
    head->addWidget(m_all);
    column->addLayout(head);
    m_list = new QVBoxLayout;
    m_list->setSpacing(0);
    column->addLayout(m_list);
}

void ReturnLinesSection::setLines(const QList<ReturnableLine> &lines)
{
    // The choices have to be read before the old rows are deleted below, as the rows are the only
    // place they are kept.
    QHash<QString, ReturnLineRequest> chosen;
    for (const ReturnLineRequest &request : requests())
        chosen.insert(request.transactionItemId, request);
    while (QLayoutItem *item = m_list->takeAt(0)) {
        // Taking an item out of a layout leaves its widget alive, so both are deleted; the
        // dividers go the same way.
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    for (const ReturnableLine &line : lines) {
        if (!m_rows.isEmpty())
            m_list->addWidget(lineDivider(this));
        auto *row = new ReturnLineRow(line, this);
        // If 3 were chosen and only 2 are left now, setQty() cuts the choice to 2. The row is
        // connected after this, so restoring passes nothing on and the one changed() at the end
        // covers the whole rebuild.
        if (const auto it = chosen.constFind(line.item.id); it != chosen.cend()) {
            row->setRestock(it->restock);
            row->setQty(it->qty);
        }
        connect(row, &ReturnLineRow::changed, this, &ReturnLinesSection::changed);
        m_list->addWidget(row);
        m_rows.append(row);
    }
    Q_EMIT changed();
}

QList<ReturnLineRequest> ReturnLinesSection::requests() const
{
    QList<ReturnLineRequest> out;
    for (const ReturnLineRow *row : m_rows)
        out.append(row->request());
    return out;
}

void ReturnLinesSection::returnAll()
{
    for (ReturnLineRow *row : std::as_const(m_rows))
        row->setQty(row->line().remaining());
}

// With nothing left on any line the plus buttons are all disabled, so the "Retur Semua" button is
// given instead.
QWidget *ReturnLinesSection::firstInput() const
{
    for (const ReturnLineRow *row : m_rows) {
        if (row->line().remaining() > 0)
            return row->stepper()->plusButton();
    }
    return m_all;
}

} // namespace warmika
