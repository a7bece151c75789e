#pragma once

#include "features/stock/stock_picker_selection.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace warmika {

class AppContext;
class FormField;
class Navigator;

// "Produk": a read-only field that shows the chosen product (or variant), or
// "Tap untuk pilih produk" when none is chosen, with a search icon at its end.
// Clicking it, or Enter or Space while it has the focus, opens the product
// picker; a choice made there is reported through `picked`, a dismissed
// picker changes nothing.
class ProductPickerField : public QWidget
{
    Q_OBJECT

public:
    ProductPickerField(AppContext &context, Navigator &navigator, QWidget *parent = nullptr);

    const std::optional<StockPickerSelection> &selection() const { return m_selection; }
    // Shows `selection` (the screen's); does not report it back.
    void setSelection(const std::optional<StockPickerSelection> &selection);

    FormField *field() const { return m_field; }

    void openPicker();
    // Whether a picker opened from here has not answered yet.
    bool isPicking() const { return m_open; }

Q_SIGNALS:
    void picked(const warmika::StockPickerSelection &selection);

private:
    AppContext &m_context;
    Navigator &m_navigator;
    std::optional<StockPickerSelection> m_selection;
    QPushButton *m_button = nullptr;
    QLabel *m_text = nullptr;
    FormField *m_field = nullptr;
    bool m_open = false;
};

} // namespace warmika
