#include "ui/amount_field.h"

#include "core/formatters.h"

#include <algorithm>

namespace warmika {

AmountField::AmountField(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhDigitsOnly);
    connect(this, &QLineEdit::textEdited, this, &AmountField::keepDigits);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (readAmount(text))
            m_accepted = text;
    });
}

qint64 AmountField::amount() const
{
    return parseAmount(text());
}

void AmountField::setAmount(qint64 amount)
{
    setText(QString::number(amount));
}

void AmountField::keepDigits()
{
    const QString typed = text();
    QString digits;
    digits.reserve(typed.size());
    int cursor = cursorPosition();
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (c >= u'0' && c <= u'9')
            digits.append(c);
        else if (i < cursorPosition())
            --cursor;
    }
    if (!readAmount(digits)) {
        // Never a wrapped or zeroed amount: the last number that fitted stays.
        const int back = std::min(int(m_accepted.size()), cursorPosition());
        setText(m_accepted);
        setCursorPosition(back);
        Q_EMIT tooLarge();
        return;
    }
    if (digits == typed)
        return;
    // setText emits textChanged once more, with the clean text.
    setText(digits);
    setCursorPosition(cursor);
}

} // namespace warmika
