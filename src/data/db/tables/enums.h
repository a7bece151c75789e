#pragma once

#include <QString>

#include <stdexcept>

namespace warmika {

enum class StockMovementType {
    initial,
    purchase,
    sale,
    adjustment,
    opname,
    returnStock,
    transferIn,
    transferOut,
};

enum class PaymentMethod { cash, qris, transfer, edc, credit, other };

enum class TransactionStatus { completed, voidStatus, refunded };

// Thrown when a stored payment method names no known method.
class NoSuchElementError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

QString toStored(StockMovementType type);
QString toStored(PaymentMethod method);
QString toStored(TransactionStatus status);

// Each throws on a text that is not one of the stored forms.
StockMovementType stockMovementTypeFromStored(const QString &text);
PaymentMethod paymentMethodFromStored(const QString &text);
TransactionStatus transactionStatusFromStored(const QString &text);

} // namespace warmika
