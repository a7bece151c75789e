/*
 * Shows one sold line with a stepper for the units to return and a switch for restocking. A new
 * number, from the stepper or from code, goes through setQty(), which holds it between 0 and what
 * is left, keeps the stepper and m_qty alike and emits changed(). request() packs the current
 * choice with the line's id.
 */
#include "features/returns/return_line_row.h"

#include "core/formatters.h"
#include "ui/qty_stepper.h"
#include "ui/toggle_switch.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QString soldText(const ReturnableLine &line)
{
    QString text =
        formatRupiah(line.item.priceSnapshot) + u" · terjual "_s + QString::number(line.item.qty);
    if (line.returned > 0)
        text += u" · sudah diretur "_s + QString::number(line.returned);
    return text;
}

} // namespace

ReturnLineRow::ReturnLineRow(const ReturnableLine &line, QWidget *parent)
    : QWidget(parent)
    , m_line(line)
{
    setObjectName(u"returnLine"_s);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 6, 0, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    auto *name = new QLabel(line.item.nameSnapshot, this);
    name->setObjectName(u"returnLineName"_s);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setProperty("textWeight", u"semibold"_s);
    auto *sold = new QLabel(soldText(line), this);
    sold->setObjectName(u"returnLineSold"_s);
    sold->setProperty("role", u"muted"_s);
    sold->setWordWrap(true);
    m_restock = new ToggleSwitch(u"Kembali ke stok"_s, this);
    m_restock->setObjectName(u"returnLineRestock"_s);
    m_restock->setChecked(true);
    m_stepper = new QtyStepper(
        0, [this](int qty) { setQty(qty); }, this);
    m_stepper->setObjectName(u"returnLineQty"_s);
    m_stepper->setAccessibleName(u"Jumlah retur "_s + line.item.nameSnapshot);
    grid->addWidget(name, 0, 0, 1, 2);
    grid->addWidget(sold, 1, 0, 1, 2);
    grid->addWidget(m_restock, 2, 0);
    grid->addWidget(m_stepper, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    setAccessibleName(line.item.nameSnapshot);
    connect(m_restock, &ToggleSwitch::toggled, this, &ReturnLineRow::changed);
    // m_qty is 0 already, so this emits nothing; it is run to set whether the plus button and the
    // switch are enabled.
    setQty(0);
}

ReturnLineRequest ReturnLineRow::request() const
{
    // A row at 0 still gives a request, with a quantity of 0; the reader has to sift those out.
    return {m_line.item.id, m_qty, m_restock->isChecked()};
}

// With 3 left, a call with 5 stores 3 and emits changed(); a further step to 4 is cut to 3 again
// and emits nothing, as the number did not move. The stepper is set either way, so it shows the
// number that was kept.
void ReturnLineRow::setQty(qint64 qty)
{
    const qint64 clamped = std::clamp<qint64>(qty, 0, m_line.remaining());
    const bool changedNow = clamped != m_qty;
    m_qty = clamped;
    m_stepper->setQty(int(clamped));
    // "+" stays a stop at the most there is (it adds nothing more): a button
    // disabled under the keyboard would throw the focus elsewhere.
    m_stepper->plusButton()->setEnabled(m_line.remaining() > 0);
    m_restock->setEnabled(m_line.remaining() > 0);
    if (changedNow)
        Q_EMIT changed();
}

void ReturnLineRow::setRestock(bool restock)
{
    m_restock->setChecked(restock);
}

} // namespace warmika
