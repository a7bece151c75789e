#pragma once

#include <QLineEdit>

#include <functional>

namespace warmika {

// The one PIN field of the program: digits only (anything else is dropped as it
// is typed or pasted), shown as "•", at most six characters.
class PinField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int kMaxDigits = 6;
    // A PIN that is created or replaced needs at least this many digits.
    static constexpr int kMinNewDigits = 4;

    explicit PinField(QWidget *parent = nullptr);

    // Why a new PIN typed twice cannot be taken, or empty when it can or when
    // the repeat is still being typed: the button that stays grey says why.
    static QString newPinProblem(const QString &pin, const QString &repeat);
    // Tells `show` newPinProblem() of the two fields each time either changes.
    static void explainNewPin(PinField *pin, PinField *repeat,
                              std::function<void(const QString &)> show);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace warmika
