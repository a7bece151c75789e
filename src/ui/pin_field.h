#pragma once

#include <QLineEdit>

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace warmika
