/*
 * Turns a press on a button into a choice from the product picker, which answers later. The choice
 * is only emitted: the shown text changes when the owner passes a selection back through
 * setSelection(). One flag covers the wait between opening and answer.
 */
#include "features/stock/product_picker_field.h"

#include "core/guarded_future.h"
#include "features/stock/product_picker_sheet.h"
#include "ui/app_theme.h"
#include "ui/form_field.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ProductPickerField::ProductPickerField(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"productPickerField"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // Drawn like a text field: it is one, only read-only and opened by a tap.
    m_button = new QPushButton;
    m_button->setObjectName(u"productPickerButton"_s);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setProperty("focusRing", false); // the border shows the focus, as a field's does
    m_button->setProperty("look", u"field"_s);
    auto *row = new QHBoxLayout(m_button);
    row->setContentsMargins(14, 0, 12, 0);
    row->setSpacing(8);
    m_text = new QLabel(m_button);
    m_text->setObjectName(u"productPickerText"_s);
    // A product name holding something like "<b>" is shown as typed, not read as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setProperty("textSize", u"body"_s);
    row->addWidget(m_text, 1);
    auto *icon = MaterialIcon::label(u"search"_s, 22, AppTheme::color(AppTheme::kOnSurfaceVariant),
                                     m_button);
    row->addWidget(icon);
    // The labels lie over the button, so without this they would be the targets of clicks meant
    // for it.
    for (QLabel *part : {m_text, icon})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_button, &QPushButton::clicked, this, &ProductPickerField::openPicker);

    m_field = new FormField(u"Produk"_s, m_button, this);
    column->addWidget(m_field);
    setFocusProxy(m_button);
    // Fills in the placeholder and its muted look. The button and label must exist by now, since
    // setSelection() writes to both.
    setSelection(std::nullopt);
}

void ProductPickerField::setSelection(const std::optional<StockPickerSelection> &selection)
{
    m_selection = selection;
    const QString text = selection ? selection->label : u"Tap untuk pilih produk"_s;
    m_text->setText(text);
    // The visible text belongs to a child label and the button's own text is empty, so assistive
    // tools get the choice from here.
    m_button->setAccessibleDescription(text);
    AppTheme::setProperty(m_text, "role", selection ? QString() : u"muted"_s);
}

void ProductPickerField::openPicker()
{
    // A second press while the picker is opening would stack a second one.
    if (m_open)
        return;
    m_open = true;
    guarded::then(ProductPickerSheet::pick(m_context, m_navigator), this,
                  [this](const std::optional<StockPickerSelection> &chosen) {
                      // Cleared for a dismissed picker too, and before the signal, so a slot
                      // connected to picked can open the picker again.
                      m_open = false;
                      if (chosen)
                          Q_EMIT picked(*chosen);
                  });
}

} // namespace warmika
