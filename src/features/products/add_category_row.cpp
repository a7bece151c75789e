/*
 * Lets the user type a name and hands it to the action given at construction. The button and Enter
 * both run submit, which trims the text, calls the action and leaves it to the action's answer
 * whether the field is emptied.
 */
#include "features/products/add_category_row.h"

#include "data/db/text_limits.h"
#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace warmika {

AddCategoryRow::AddCategoryRow(AddAction add, QWidget *parent)
    : QWidget(parent)
    , m_add(std::move(add))
{
    setObjectName(u"addCategoryRow"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"newCategoryName"_s);
    m_field->setMaxLength(TextLimits::kCategoryName);
    m_field->setPlaceholderText(u"Nama kategori baru"_s);
    m_field->setAccessibleName(u"Nama kategori baru"_s);
    row->addWidget(m_field, 1);
    m_button = new QToolButton(this);
    m_button->setObjectName(u"addCategory"_s);
    m_button->setIcon(MaterialIcon::icon(u"add_circle"_s, AppTheme::color(AppTheme::kPrimary), 28));
    m_button->setIconSize({28, 28});
    m_button->setToolTip(u"Tambah kategori"_s);
    m_button->setAccessibleName(u"Tambah kategori"_s);
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &AddCategoryRow::submit);
    connect(m_field, &QLineEdit::returnPressed, this, &AddCategoryRow::submit);
}

void AddCategoryRow::submit()
{
    const QString name = m_field->text().trimmed();
    // A name of blanks only is empty once trimmed. The action is tested as well, because calling
    // an empty std::function throws.
    if (name.isEmpty() || !m_add)
        return;
    // The answer may come after the row is gone; the QPointer is null by then and the callback
    // does nothing.
    QPointer<QLineEdit> field = m_field;
    // After a failed add the name stays in the field.
    m_add(name, kSortOrderLast, [field](bool stored) {
        if (stored && field)
            field->clear();
    });
}

} // namespace warmika
