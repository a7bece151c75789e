#pragma once

#include "features/stock/stock_picker_selection.h"
#include "ui/key_hub.h"

#include <QFuture>
#include <QWidget>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace warmika {

class AppContext;
class BusySave;
class KasirAppBar;
class Navigator;
class PrimaryButton;
class ProductPickerField;

// The shared shape of the stock entry screens (stock in, adjustment, stock
// take): the title bar, the product picker, the screen's own fields and
// "Simpan". The button is enabled only while a product is chosen, the fields
// hold acceptable values and nothing is being saved; the form is checked
// again on every keystroke. A saved entry clears the form for the next one
// and shows what was written; a failed one keeps everything as typed.
//
// Keyboard: the picker has the focus when the screen opens (Enter opens it);
// a choice moves the focus to the first field; Enter in a field saves, or,
// while the form is not complete, says under each field what is missing.
class StockEntryScreen : public QWidget
{
    Q_OBJECT

public:
    ~StockEntryScreen() override;

    // Whether "Simpan" would save now.
    bool canSave() const;

    // Makes `selection` the screen's product, as a choice in the picker does.
    void choose(const StockPickerSelection &selection);
    // What "Simpan" does.
    void save();

protected:
    StockEntryScreen(AppContext &context, Navigator &navigator, const QString &title,
                     QWidget *parent = nullptr);

    const std::optional<StockPickerSelection> &selection() const { return m_selection; }
    // The column the screen adds its widgets to, under the picker.
    QVBoxLayout *form() const { return m_form; }
    // A line edit for a whole number, re-checked on every keystroke.
    QLineEdit *addNumberInput(const QString &objectName);
    // A line edit for text, re-checked on every keystroke.
    QLineEdit *addTextInput(const QString &objectName);
    // Adds the button; called once the screen's own fields are in place.
    void finishForm();
    // Checks the form again (after any change the screen makes itself).
    void refresh();

    // Whether the screen's own fields hold what a save needs.
    virtual bool fieldsReady() const = 0;
    // Shows under each field what is wrong with it; `strict` (Enter on an
    // incomplete form) also names what is still empty.
    virtual void showFieldErrors(bool strict) = 0;
    // Writes the entry with one repository call; the future gives the
    // message to show when it has been written.
    virtual QFuture<QString> submit(const StockPickerSelection &selection) = 0;
    // Empties the screen's own fields after a save.
    virtual void clearFields() = 0;
    // The chosen product changed (also to none).
    virtual void selectionChanged() {}
    // The field the focus goes to once a product is chosen.
    virtual QWidget *firstField() const = 0;

    AppContext &m_context;
    Navigator &m_navigator;

private:
    void setSelection(const std::optional<StockPickerSelection> &selection);
    bool isSaving() const;
    void saveOrExplain();

    std::optional<StockPickerSelection> m_selection;
    BusySave *m_busy = nullptr;
    KasirAppBar *m_appBar = nullptr;
    ProductPickerField *m_picker = nullptr;
    QVBoxLayout *m_form = nullptr;
    PrimaryButton *m_save = nullptr;
    KeyHub::Registration m_escape;
};

} // namespace warmika
