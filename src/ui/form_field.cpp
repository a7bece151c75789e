/*
 * Builds a column of label, input and note line, and keeps that one note in step with two stored
 * texts. Both setters store their text and end in updateNote(), which lets an error take the
 * helper's place until it is cleared.
 */
#include "ui/form_field.h"

#include "ui/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

FormField::FormField(const QString &label, QWidget *input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = new QLabel(label, this);
    m_label->setObjectName(u"fieldLabel"_s);
    m_label->setStyleSheet(u"font-size: 13px; font-weight: 500;"_s);
    m_label->setBuddy(input);
    column->addWidget(m_label);
    // The field becomes the input's parent, so the input is destroyed with it.
    input->setParent(this);
    input->setAccessibleName(label);
    column->addWidget(input);
    m_note = new QLabel(this);
    m_note->setObjectName(u"fieldNote"_s);
    m_note->setWordWrap(true);
    m_note->setProperty("role", u"caption"_s);
    m_note->setContentsMargins(14, 0, 14, 0);
    column->addWidget(m_note);
    updateNote();
}

QString FormField::label() const
{
    return m_label->text();
}

void FormField::setHelperText(const QString &text)
{
    if (m_helper == text)
        return;
    m_helper = text;
    updateNote();
}

QString FormField::helperText() const
{
    return m_helper;
}

bool FormField::isHelperShown() const
{
    return m_error.isEmpty() && !m_helper.isEmpty();
}

void FormField::setErrorText(const QString &text)
{
    if (m_error == text)
        return;
    m_error = text;
    // Only the input's "error" property changes here; the note gets its own colour in
    // updateNote().
    AppTheme::setProperty(m_input, "error", !m_error.isEmpty());
    updateNote();
}

QString FormField::errorText() const
{
    return m_error;
}

void FormField::updateNote()
{
    const bool error = !m_error.isEmpty();
    // With helper "Max 10" and error "Required" the note reads "Required"; clearing the error
    // brings "Max 10" back.
    m_note->setText(error ? m_error : m_helper);
    m_note->setStyleSheet(error ? u"color: #BA1A1A;"_s : QString());
    m_note->setVisible(!m_note->text().isEmpty());
}

} // namespace warmika
