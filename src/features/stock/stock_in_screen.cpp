/*
 * Records received goods as a positive quantity with an optional note. The base form calls the
 * overrides here as the user types, picks a product and saves; only the quantity decides whether
 * the entry can be saved, and the note is passed along as typed.
 */
#include "features/stock/stock_in_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"
#include "features/stock/current_stock_text.h"
#include "features/stock/stock_quantity.h"
#include "ui/form_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

StockInScreen::StockInScreen(AppContext &context, Navigator &navigator, QWidget *parent)
    : StockEntryScreen(context, navigator, u"Stok Masuk"_s, parent)
{
    setObjectName(u"stockInScreen"_s);
    m_current = new CurrentStockText(context);
    form()->addWidget(m_current);

    m_quantity = addNumberInput(u"quantityInput"_s);
    m_quantityField = new FormField(u"Jumlah masuk"_s, m_quantity);
    m_quantityField->setObjectName(u"quantityField"_s);
    form()->addWidget(m_quantityField);

    m_note = addTextInput(u"noteInput"_s);
    // Kept only as a local, since no error is ever shown under the note.
    auto *noteField = new FormField(u"Catatan (opsional)"_s, m_note);
    noteField->setObjectName(u"noteField"_s);
    form()->addWidget(noteField);
    // Called once all fields are in place: it adds the button beneath them and calls
    // selectionChanged, which needs m_current.
    finishForm();
}

bool StockInScreen::fieldsReady() const
{
    return StockQuantity::check(m_quantity->text(), 1).value.has_value();
}

void StockInScreen::showFieldErrors(bool strict)
{
    QString error = StockQuantity::check(m_quantity->text(), 1).message;
    // A blank quantity is named as missing only after Enter on an incomplete form; otherwise the
    // message from the check stands.
    if (strict && m_quantity->text().trimmed().isEmpty())
        error = u"Jumlah masuk wajib diisi"_s;
    m_quantityField->setErrorText(error);
}

QFuture<QString> StockInScreen::submit(const StockPickerSelection &selection)
{
    // The same check as in fieldsReady, so a save that passed canSave finds a value here and not
    // the fallback 0.
    const qint64 quantity = StockQuantity::check(m_quantity->text(), 1).value.value_or(0);
    return guarded::then(m_context.stockRepository().recordStockIn(
                             selection.productId, selection.variantId, quantity, m_note->text()),
                         this, [](const QString &) { return u"Stok masuk tersimpan"_s; });
}

void StockInScreen::clearFields()
{
    m_quantity->clear();
    m_note->clear();
    // Comes after the clearing, which runs showFieldErrors(false) and may have set a message for
    // the emptied field.
    m_quantityField->setErrorText({});
}

void StockInScreen::selectionChanged()
{
    m_current->setSelection(selection());
}

QWidget *StockInScreen::firstField() const
{
    return m_quantity;
}

} // namespace warmika
