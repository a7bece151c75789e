#include "ui/pin_field.h"

#include <QKeyEvent>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Keeps the digits of a pasted or typed text, at most six of them.
class PinValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        QString digits;
        int cursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c >= u'0' && c <= u'9' && digits.size() < PinField::kMaxDigits) {
                digits.append(c);
                if (i < pos)
                    ++cursor;
            }
        }
        input = digits;
        pos = cursor;
        return Acceptable;
    }
};

} // namespace

PinField::PinField(QWidget *parent)
    : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    // No maxLength: it would cut a pasted text before the non-digits are dropped;
    // the validator keeps six digits at most.
    setValidator(new PinValidator(this));
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData |
                        Qt::ImhNoPredictiveText);
    // "•" rather than the platform's own mask character.
    setStyleSheet(u"lineedit-password-character: 8226;"_s);
}

void PinField::keyPressEvent(QKeyEvent *event)
{
    // A seventh digit is ignored rather than replacing a selection silently.
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !hasSelectedText() &&
        this->text().size() >= kMaxDigits) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QString PinField::newPinProblem(const QString &pin, const QString &repeat)
{
    if (repeat.isEmpty())
        return {};
    if (pin.size() < kMinNewDigits)
        return u"PIN minimal %1 digit."_s.arg(kMinNewDigits);
    if (repeat == pin || (repeat.size() < pin.size() && pin.startsWith(repeat)))
        return {};
    return u"PIN tidak sama. Ketik ulang PIN yang sama."_s;
}

void PinField::explainNewPin(PinField *pin, PinField *repeat,
                             std::function<void(const QString &)> show)
{
    const auto update = [pin, repeat, show] { show(newPinProblem(pin->text(), repeat->text())); };
    QObject::connect(pin, &QLineEdit::textChanged, repeat, update);
    QObject::connect(repeat, &QLineEdit::textChanged, repeat, update);
}

} // namespace warmika
