/*
 * Shows a labelled PIN field with a line naming the cashier, and passes typing on as changed() and
 * Enter as submitted(). It checks nothing itself: its user reads pin() and reports a wrong one
 * through refuse().
 */
#include "features/returns/owner_approval_field.h"

#include "ui/form_field.h"
#include "ui/pin_field.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

OwnerApprovalField::OwnerApprovalField(const QString &cashierName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"ownerApproval"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pin = new PinField;
    m_pin->setObjectName(u"ownerApprovalPin"_s);
    m_pin->setAccessibleName(u"PIN Pemilik"_s);
    m_field = new FormField(u"PIN Pemilik"_s, m_pin, this);
    m_field->setHelperText(cashierName + u" perlu persetujuan pemilik untuk ini."_s);
    column->addWidget(m_field);
    connect(m_pin, &QLineEdit::textChanged, this, [this] {
        m_field->setErrorText({});
        Q_EMIT changed();
    });
    connect(m_pin, &QLineEdit::returnPressed, this, &OwnerApprovalField::submitted);
}

QString OwnerApprovalField::pin() const
{
    return m_pin->text();
}

// Clearing fires textChanged, which wipes the error text, so the reason has to be set after the
// clear.
void OwnerApprovalField::refuse(const QString &why)
{
    m_pin->clear();
    m_field->setErrorText(why);
    m_pin->setFocus(Qt::OtherFocusReason);
}

} // namespace warmika
