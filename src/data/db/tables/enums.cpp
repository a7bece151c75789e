/*
 * Translates three enums to the texts kept in the database and back. Each enum has one table of
 * pairs, searched by value in toStored and by text in the FromStored functions, so both directions
 * agree as long as a pair stays unique on both sides. Rows already saved hold these texts, so
 * changing one makes the old rows unreadable.
 */
#include "data/db/tables/enums.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The array size must equal the number of pairs. One too many does not compile, but one too few
// leaves a last pair of the enum's first value and a null text, and an empty stored text would
// then be read as "initial".
const std::array<std::pair<StockMovementType, QString>, 8> &movementTexts()
{
    static const std::array<std::pair<StockMovementType, QString>, 8> texts{{
        {StockMovementType::initial, u"initial"_s},
        {StockMovementType::purchase, u"purchase"_s},
        {StockMovementType::sale, u"sale"_s},
        {StockMovementType::adjustment, u"adjustment"_s},
        {StockMovementType::opname, u"opname"_s},
        {StockMovementType::returnStock, u"return"_s},
        {StockMovementType::transferIn, u"transfer_in"_s},
        {StockMovementType::transferOut, u"transfer_out"_s},
    }};
    return texts;
}

const std::array<std::pair<PaymentMethod, QString>, 6> &methodNames()
{
    static const std::array<std::pair<PaymentMethod, QString>, 6> names{{
        {PaymentMethod::cash, u"cash"_s},
        {PaymentMethod::qris, u"qris"_s},
        {PaymentMethod::transfer, u"transfer"_s},
        {PaymentMethod::edc, u"edc"_s},
        {PaymentMethod::credit, u"credit"_s},
        {PaymentMethod::other, u"other"_s},
    }};
    return names;
}

const std::array<std::pair<TransactionStatus, QString>, 3> &statusTexts()
{
    static const std::array<std::pair<TransactionStatus, QString>, 3> texts{{
        {TransactionStatus::completed, u"completed"_s},
        {TransactionStatus::voidStatus, u"void"_s},
        {TransactionStatus::refunded, u"refunded"_s},
    }};
    return texts;
}

// A value with no pair in the table gives a null QString rather than an error, so a new enum
// member needs its pair here as well.
template <typename Table, typename E>
QString textOf(const Table &table, E value)
{
    for (const auto &[v, text] : table) {
        if (v == value)
            return text;
    }
    return {};
}

} // namespace

QString toStored(StockMovementType type)
{
    return textOf(movementTexts(), type);
}
QString toStored(PaymentMethod method)
{
    return textOf(methodNames(), method);
}
QString toStored(TransactionStatus status)
{
    return textOf(statusTexts(), status);
}

StockMovementType stockMovementTypeFromStored(const QString &text)
{
    for (const auto &[v, stored] : movementTexts()) {
        if (stored == text)
            return v;
    }
    throw std::invalid_argument(
        QString(u"Tipe movement stok tidak dikenal: "_s + text).toStdString());
}

PaymentMethod paymentMethodFromStored(const QString &text)
{
    for (const auto &[v, name] : methodNames()) {
        if (name == text)
            return v;
    }
    // This is an out_of_range, while the other two readers throw invalid_argument; a handler for
    // all three has to catch a common base such as std::logic_error.
    throw NoSuchElementError(QString(u"Metode pembayaran tidak dikenal: "_s + text).toStdString());
}

TransactionStatus transactionStatusFromStored(const QString &text)
{
    for (const auto &[v, stored] : statusTexts()) {
        if (stored == text)
            return v;
    }
    throw std::invalid_argument(
        QString(u"Status transaksi tidak dikenal: "_s + text).toStdString());
}

} // namespace warmika
