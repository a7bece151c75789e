#pragma once

#include "reliability/shop_seed.h"

#include <QString>
#include <QStringList>

// Key scripts of the counter for warmika-driver, shared by the tests that
// sell through the real program.
namespace warmika::test {

// From the user selection to the counter in owner mode.
inline const QStringList kLogIn = {
    QStringLiteral("wait ownerTile"),      QStringLiteral("click ownerTile"),
    QStringLiteral("wait ownerPinDialog"), QStringLiteral("type ") + SeededShop::kOwnerPin,
    QStringLiteral("key Return"),          QStringLiteral("wait cashierScreen"),
};

// Scans the codes and opens the payment sheet with its body loaded.
inline QStringList cartAndPay(const QStringList &codes)
{
    QStringList script;
    for (const QString &code : codes)
        script << QStringLiteral("scan ") + code;
    script << QStringLiteral("settle") << QStringLiteral("key F2")
           << QStringLiteral("wait paymentBody");
    return script;
}

enum class Method { Cash, Qris, Credit };

// The payment sheet's choices for one way of paying; Return is left to the caller.
inline QStringList choose(Method method, const QString &customer, qint64 paidNow)
{
    switch (method) {
    case Method::Cash:
        return {};
    case Method::Qris:
        return {QStringLiteral("click methodSegment=QRIS"), QStringLiteral("wait qrisImage")};
    case Method::Credit:
        return {QStringLiteral("click chooseCustomer"),
                QStringLiteral("click customerRow=") + customer,
                QStringLiteral("click methodSegment=Utang"),
                QStringLiteral("click amountField"),
                QStringLiteral("key Ctrl+A"),
                QStringLiteral("type ") + QString::number(paidNow)};
    }
    return {};
}

} // namespace warmika::test
