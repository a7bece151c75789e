/*
 * Turns a typed quantity, a direction and a required reason into one signed stock change for the
 * chosen product. The base form drives the code here: each text edit runs showFieldErrors and then
 * the button check, a save runs submit, and a written entry runs clearFields. The same quantity
 * check backs the button, the error text and the submitted value, so the three have to be changed
 * together.
 */
#include "features/stock/stock_adjustment_screen.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"
#include "features/stock/current_stock_text.h"
#include "features/stock/direction_choice.h"
#include "features/stock/stock_quantity.h"
#include "ui/form_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

StockAdjustmentScreen::StockAdjustmentScreen(AppContext &context, Navigator &navigator,
                                             QWidget *parent)
    : StockEntryScreen(context, navigator, u"Penyesuaian Stok"_s, parent)
{
    setObjectName(u"stockAdjustmentScreen"_s);
    m_current = new CurrentStockText(context);
    form()->addWidget(m_current);

    m_direction = new DirectionChoice;
    form()->addWidget(m_direction);

    m_quantity = addNumberInput(u"quantityInput"_s);
    m_quantityField = new FormField(u"Jumlah"_s, m_quantity);
    m_quantityField->setObjectName(u"quantityField"_s);
    form()->addWidget(m_quantityField);

    m_reason = addTextInput(u"reasonInput"_s);
    m_reasonField = new FormField(u"Alasan (wajib)"_s, m_reason);
    m_reasonField->setObjectName(u"reasonField"_s);
    form()->addWidget(m_reasonField);
    // Has to come last: it puts the button below the fields added so far, and its reset of the
    // selection calls selectionChanged, which uses m_current.
    finishForm();
}

bool StockAdjustmentScreen::fieldsReady() const
{
    return StockQuantity::check(m_quantity->text(), 1).value.has_value() &&
           !m_reason->text().trimmed().isEmpty();
}

void StockAdjustmentScreen::showFieldErrors(bool strict)
{
    QString quantityError = StockQuantity::check(m_quantity->text(), 1).message;
    if (strict && m_quantity->text().trimmed().isEmpty())
        quantityError = u"Jumlah wajib diisi"_s;
    m_quantityField->setErrorText(quantityError);
    // A blank reason is reported only on a strict call, and a plain call leaves that error
    // standing. After Enter on a blank reason, typing a quantity keeps the error up until the
    // reason holds something other than spaces.
    if (strict && m_reason->text().trimmed().isEmpty())
        m_reasonField->setErrorText(u"Alasan wajib diisi"_s);
    else if (!m_reason->text().trimmed().isEmpty())
        m_reasonField->setErrorText({});
}

QFuture<QString> StockAdjustmentScreen::submit(const StockPickerSelection &selection)
{
    const qint64 quantity = StockQuantity::check(m_quantity->text(), 1).value.value_or(0);
    // Typing 5 gives a change of 5, or -5 when subtracting. The fallback 0 is not reached through
    // save(), which tests fieldsReady first.
    const qint64 change = m_direction->isSubtract() ? -quantity : quantity;
    return guarded::then(m_context.stockRepository().recordAdjustment(
                             selection.productId, selection.variantId, change, m_reason->text()),
                         this, [](const QString &) { return u"Penyesuaian stok tersimpan"_s; });
}

void StockAdjustmentScreen::clearFields()
{
    m_quantity->clear();
    m_reason->clear();
    m_direction->setSubtract(false);
    // Cleared after the texts, because emptying a field runs showFieldErrors(false) again and that
    // may set a message or keep an old one.
    m_quantityField->setErrorText({});
    m_reasonField->setErrorText({});
}

void StockAdjustmentScreen::selectionChanged()
{
    m_current->setSelection(selection());
}

QWidget *StockAdjustmentScreen::firstField() const
{
    // In the form's order: the direction (Left and Right switch it), then Tab
    // to the number.
    return m_direction->isSubtract() ? m_direction->subtractButton() : m_direction->addButton();
}

} // namespace warmika
