#pragma once

#include "features/stock/stock_entry_screen.h"

class QLineEdit;

namespace warmika {

class CurrentStockText;
class DirectionChoice;
class FormField;

// "Penyesuaian Stok": a manual correction up ("Tambah") or down ("Kurang")
// with a required reason. Taking away more than is in stock is allowed; the
// stock then goes below zero.
class StockAdjustmentScreen : public StockEntryScreen
{
    Q_OBJECT

public:
    StockAdjustmentScreen(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

protected:
    bool fieldsReady() const override;
    void showFieldErrors(bool strict) override;
    QFuture<QString> submit(const StockPickerSelection &selection) override;
    void clearFields() override;
    void selectionChanged() override;
    QWidget *firstField() const override;

private:
    CurrentStockText *m_current = nullptr;
    DirectionChoice *m_direction = nullptr;
    QLineEdit *m_quantity = nullptr;
    FormField *m_quantityField = nullptr;
    QLineEdit *m_reason = nullptr;
    FormField *m_reasonField = nullptr;
};

} // namespace warmika
