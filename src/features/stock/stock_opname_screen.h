#pragma once

#include "features/stock/stock_entry_screen.h"

class QLineEdit;

namespace warmika {

class FormField;
class OpnameDiff;

// "Stok Opname": the counted stock of one product or variant. Saving writes
// one "opname" movement that brings the recorded stock to the count, worked
// out from the stock as it stands at the moment of saving; a count that
// already matches writes nothing and says so.
class StockOpnameScreen : public StockEntryScreen
{
    Q_OBJECT

public:
    StockOpnameScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

protected:
    bool fieldsReady() const override;
    void showFieldErrors(bool strict) override;
    QFuture<QString> submit(const StockPickerSelection &selection) override;
    void clearFields() override;
    void selectionChanged() override;
    QWidget *firstField() const override;

private:
    OpnameDiff *m_diff = nullptr;
    QLineEdit *m_count = nullptr;
    FormField *m_countField = nullptr;
};

} // namespace warmika
