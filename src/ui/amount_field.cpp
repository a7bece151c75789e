#include "ui/amount_field.h"

#include "core/money_text.h"

#include <algorithm>

namespace warmika {

namespace {

// The digits the field shows for `text`, or nothing when it is no amount the
// field takes.
std::optional<QString> shownDigits(const QString &text, bool *tooLarge)
{
    const money::Reading reading = money::read(text);
    *tooLarge = reading.problem == money::Reading::Problem::TooLarge;
    if (reading.problem == money::Reading::Problem::Empty)
        return QString();
    if (!reading.value || *reading.value < 0)
        return std::nullopt;
    // Leading zeros as typed stay: the cashier is still typing.
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    const bool decoration = money::read(digits).value != reading.value;
    return decoration ? QString::number(*reading.value) : digits;
}

} // namespace

AmountField::AmountField(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhDigitsOnly);
    connect(this, &QLineEdit::textEdited, this, &AmountField::keepAmount);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        bool pastTheRange = false;
        if (shownDigits(text, &pastTheRange) == text)
            m_accepted = text;
    });
}

qint64 AmountField::amount() const
{
    return money::read(text()).value.value_or(0);
}

void AmountField::setAmount(qint64 amount)
{
    setText(QString::number(amount));
}

void AmountField::keepAmount()
{
    const QString typed = text();
    bool pastTheRange = false;
    const std::optional<QString> digits = shownDigits(typed, &pastTheRange);
    if (!digits) {
        // Never a wrapped, zeroed or misread amount: the last one stays.
        const int back = std::min(int(m_accepted.size()), cursorPosition());
        setText(m_accepted);
        setCursorPosition(back);
        if (pastTheRange)
            Q_EMIT tooLarge();
        return;
    }
    if (*digits == typed)
        return;
    // The digits after the cursor stay after it.
    int after = 0;
    for (qsizetype i = cursorPosition(); i < typed.size(); ++i) {
        if (typed.at(i) >= u'0' && typed.at(i) <= u'9')
            ++after;
    }
    // setText emits textChanged once more, with the clean text.
    setText(*digits);
    setCursorPosition(std::max(0, int(digits->size()) - after));
}

} // namespace warmika
