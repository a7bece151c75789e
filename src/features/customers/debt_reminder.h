#pragma once

#include <QString>
#include <QUrl>

namespace warmika::DebtReminder {

// A short, polite WhatsApp message reminding a customer of what they owe,
// naming the shop when it has a name.
QString text(const QString &customerName, qint64 amount, const QString &storeName);

// The click-to-chat link of that message to the customer's phone (normalised
// as for receipts).
QUrl link(const QString &phone, const QString &customerName, qint64 amount,
          const QString &storeName);

} // namespace warmika::DebtReminder
