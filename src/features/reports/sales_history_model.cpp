/*
 * Keeps the listed sales as a flat list and turns each row into text for the view and for screen
 * readers. Three hashes supply what a sale does not carry itself: cashier names, computer names
 * and refunded sums, looked up by id whenever a text is asked for. reset() starts a new listing
 * and append() extends it, while the computer names arrive separately through setComputerNames()
 * and survive both.
 */
#include "features/reports/sales_history_model.h"

#include "core/formatters.h"
#include "data/repositories/payment_method_label.h"

using namespace Qt::StringLiterals;

namespace warmika {

void SalesHistoryModel::reset(QList<Transaction> sales, const QHash<QString, QString> &cashierNames,
                              QHash<QString, qint64> refunded)
{
    beginResetModel();
    m_sales = std::move(sales);
    m_names = cashierNames;
    m_refunded = std::move(refunded);
    endResetModel();
}

void SalesHistoryModel::append(const QList<Transaction> &more,
                               const QHash<QString, QString> &cashierNames,
                               const QHash<QString, qint64> &refunded)
{
    m_names.insert(cashierNames);
    if (more.isEmpty())
        return;
    // The last row is inclusive: with 100 sales listed, 50 more announce rows 100 to 149. An empty
    // page would put the last row before the first, hence the return above.
    beginInsertRows({}, int(m_sales.size()), int(m_sales.size() + more.size() - 1));
    m_sales += more;
    // Merged before endInsertRows(), so that a view reading the new rows on that signal already
    // finds their refunds.
    m_refunded.insert(refunded);
    endInsertRows();
}

QString SalesHistoryModel::servedBy(int row) const
{
    const std::optional<QString> &cashier = m_sales.at(row).cashierId;
    if (!cashier)
        return u"Pemilik"_s;
    // A cashier this computer has not been told of yet (another computer's).
    return m_names.value(*cashier, u"Kasir"_s);
}

void SalesHistoryModel::setComputerNames(const QHash<QString, QString> &names)
{
    m_computers = names;
    // With no rows, the last index would be built from row -1, so nothing is announced.
    if (!m_sales.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_sales.size()) - 1, 0));
}

QString SalesHistoryModel::servedWhere(int row) const
{
    const QString computer = m_computers.value(m_sales.at(row).deviceId);
    return computer.isEmpty() ? servedBy(row) : QString(servedBy(row) + u" · "_s + computer);
}

bool SalesHistoryModel::isVoid(int row) const
{
    return m_sales.at(row).status == TransactionStatus::voidStatus;
}

QString SalesHistoryModel::markOf(int row) const
{
    const Transaction &sale = m_sales.at(row);
    if (sale.status == TransactionStatus::voidStatus)
        return u"Dibatalkan"_s;
    if (sale.status == TransactionStatus::refunded)
        return u"Diretur"_s;
    // Reached only when the status is neither void nor refunded, so any sum given back, say 5000
    // of 20000, marks a partial return.
    if (m_refunded.value(sale.id, 0) > 0)
        return u"Retur sebagian"_s;
    return {};
}

int SalesHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sales.size());
}

QVariant SalesHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_sales.size())
        return {};
    const Transaction &sale = m_sales.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return sale.invoiceNo;
    case Qt::AccessibleTextRole: {
        const QString mark = markOf(index.row());
        return QString(sale.invoiceNo + u", "_s + formatTanggalJamKoma(sale.createdAt) + u", "_s +
                       servedWhere(index.row()) + u", "_s + formatRupiah(sale.total) + u", "_s +
                       paymentMethodLabel(sale.paymentMethod, edcBankFromNote(sale.note)) +
                       (mark.isEmpty() ? QString() : u", "_s + mark));
    }
    default:
        return {};
    }
}

} // namespace warmika
