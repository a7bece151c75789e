#pragma once

#include <QWidget>

class QLabel;

namespace warmika {

// One input of a form: its label above, the input, and under it either the
// error message or, when there is none, the helper text.
class FormField : public QWidget
{
    Q_OBJECT

public:
    FormField(const QString &label, QWidget *input, QWidget *parent = nullptr);

    QWidget *input() const { return m_input; }
    QString label() const;

    // Empty hides it.
    void setHelperText(const QString &text);
    QString helperText() const;
    bool isHelperShown() const;

    // Empty clears it; a message marks the input red.
    void setErrorText(const QString &text);
    QString errorText() const;

private:
    void updateNote();

    QLabel *m_label = nullptr;
    QWidget *m_input = nullptr;
    QLabel *m_note = nullptr;
    QString m_helper;
    QString m_error;
};

} // namespace warmika
