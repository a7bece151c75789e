/*
 * Builds one line of text from two inputs that may come in either order, the live recorded stock
 * and the typed count. setSelection() and setCounted() each store their part, then showLine()
 * rewrites the whole line.
 */
#include "features/stock/opname_diff.h"

#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"

using namespace Qt::StringLiterals;

namespace warmika {

OpnameDiff::OpnameDiff(AppContext &context, QWidget *parent)
    : QLabel(parent)
    , m_context(context)
{
    setObjectName(u"opnameDiff"_s);
    setProperty("role", u"muted"_s);
    setContentsMargins(14, 0, 14, 0);
    hide();
}

OpnameDiff::~OpnameDiff() = default;

void OpnameDiff::setSelection(const std::optional<StockPickerSelection> &selection)
{
    m_recorded.reset();
    if (!selection) {
        hide();
        return;
    }
    m_recorded =
        m_context.stockRepository().watchStockOnHand(selection->productId, selection->variantId);
    connect(m_recorded.get(), &LiveQueryBase::changed, this, &OpnameDiff::showLine);
    showLine();
    show();
}

void OpnameDiff::setCounted(std::optional<qint64> counted)
{
    // Kept even while nothing is chosen, and across a change of product, so the next recorded
    // figure is compared with this count until the caller sets another.
    m_counted = counted;
    showLine();
}

void OpnameDiff::showLine()
{
    if (!m_recorded)
        return;
    if (m_recorded->hasError()) {
        setText(u"Stok tercatat: ?"_s);
        return;
    }
    if (!m_recorded->hasValue()) {
        setText(u"Stok tercatat: …"_s);
        return;
    }
    const qint64 recorded = m_recorded->value();
    QString line = u"Stok tercatat: "_s + QString::number(recorded);
    if (m_counted) {
        // Positive means more was counted than recorded: 3 counted against -2 recorded gives +5.
        // QString::number() writes a minus but no plus, hence the sign added below.
        const qint64 difference = *m_counted - recorded;
        line += u" · Selisih: "_s;
        if (difference == 0)
            line += u"Sesuai"_s;
        else if (difference > 0)
            line += u'+' + QString::number(difference);
        else
            line += QString::number(difference);
    }
    setText(line);
}

} // namespace warmika
