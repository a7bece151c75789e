/*
 * Takes the counted stock of the selected product or variant and records it as a stock take. The
 * text in the input is the only copy of the count: the live difference, the readiness test, the
 * error text and the save each parse it again with a minimum of 0, so they agree on what is
 * acceptable. A changed selection is passed on to the difference display, which gets both of its
 * inputs here.
 */
#include "features/stock/stock_opname_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"
#include "features/stock/opname_diff.h"
#include "features/stock/stock_quantity.h"
#include "ui/form_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

StockOpnameScreen::StockOpnameScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : StockEntryScreen(context, navigator, u"Stok Opname"_s, parent)
{
    setObjectName(u"stockOpnameScreen"_s);
    m_diff = new OpnameDiff(context);
    form()->addWidget(m_diff);

    m_count = addNumberInput(u"countInput"_s);
    // An empty or unacceptable text passes an empty optional, so the display learns that there is
    // no count instead of a count of 0.
    connect(m_count, &QLineEdit::textChanged, this,
            [this] { m_diff->setCounted(StockQuantity::check(m_count->text(), 0).value); });
    m_countField = new FormField(u"Stok fisik (hasil hitung)"_s, m_count);
    m_countField->setObjectName(u"countField"_s);
    form()->addWidget(m_countField);
    finishForm();
}

bool StockOpnameScreen::fieldsReady() const
{
    return StockQuantity::check(m_count->text(), 0).value.has_value();
}

void StockOpnameScreen::showFieldErrors(bool strict)
{
    QString error = StockQuantity::check(m_count->text(), 0).message;
    // check() has no message for an empty text, so the strict pass adds the required-field error
    // itself.
    if (strict && m_count->text().trimmed().isEmpty())
        error = u"Stok fisik wajib diisi"_s;
    m_countField->setErrorText(error);
}

QFuture<QString> StockOpnameScreen::submit(const StockPickerSelection &selection)
{
    // Call only when fieldsReady() holds: value_or(0) would turn an unacceptable text into a count
    // of 0.
    const qint64 counted = StockQuantity::check(m_count->text(), 0).value.value_or(0);
    // The recorded stock is read again inside the write, not taken from the
    // line on screen: a sale since then is counted in.
    return guarded::then(m_context.stockRepository().recordStockTake(selection.productId,
                                                                     selection.variantId, counted),
                         this, [](const StockTakeResult &result) {
                             return result.difference == 0 ? u"Stok sudah sesuai"_s
                                                           : u"Selisih tercatat: "_s +
                                                                 QString::number(result.difference);
                         });
}

void StockOpnameScreen::clearFields()
{
    m_count->clear();
    m_countField->setErrorText({});
}

void StockOpnameScreen::selectionChanged()
{
    m_diff->setSelection(selection());
}

QWidget *StockOpnameScreen::firstField() const
{
    return m_count;
}

} // namespace warmika
