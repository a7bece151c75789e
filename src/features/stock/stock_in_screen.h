#pragma once

#include "features/stock/stock_entry_screen.h"

class QLineEdit;

namespace warmika {

class CurrentStockText;
class FormField;

// "Stok Masuk": goods received for one product or variant, with an optional
// note. Writes a "purchase" movement of + the quantity; prices stay as they are.
class StockInScreen : public StockEntryScreen
{
    Q_OBJECT

public:
    StockInScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

protected:
    bool fieldsReady() const override;
    void showFieldErrors(bool strict) override;
    QFuture<QString> submit(const StockPickerSelection &selection) override;
    void clearFields() override;
    void selectionChanged() override;
    QWidget *firstField() const override;

private:
    CurrentStockText *m_current = nullptr;
    QLineEdit *m_quantity = nullptr;
    FormField *m_quantityField = nullptr;
    QLineEdit *m_note = nullptr;
};

} // namespace warmika
