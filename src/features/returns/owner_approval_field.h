#pragma once

#include <QString>
#include <QWidget>

namespace warmika {

class FormField;
class PinField;

// The owner's consent to a cashier's undo: the owner types the PIN here, and
// the write checks it against the PIN the file holds at that moment.
class OwnerApprovalField : public QWidget
{
    Q_OBJECT

public:
    explicit OwnerApprovalField(const QString &cashierName, QWidget *parent = nullptr);

    QString pin() const;
    PinField *field() const { return m_pin; }
    // After a refusal: the PIN emptied, the reason under it, the cursor in it.
    void refuse(const QString &why);

Q_SIGNALS:
    void changed();
    void submitted();

private:
    PinField *m_pin = nullptr;
    FormField *m_field = nullptr;
};

} // namespace warmika
