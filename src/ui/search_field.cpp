/*
 * Builds a ready line edit with a leading search icon; parent owns it, and the caller connects its
 * signals. The icon's colour is read from the theme once, when the field is made.
 */
#include "ui/search_field.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace warmika {

QLineEdit *searchField(const QString &objectName, const QString &placeholder, QWidget *parent,
                       bool clearButton)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setClearButtonEnabled(clearButton);
    field->addAction(MaterialIcon::icon(u"search"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)),
                     QLineEdit::LeadingPosition);
    return field;
}

} // namespace warmika
