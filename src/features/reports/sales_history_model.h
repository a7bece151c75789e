#pragma once

#include "data/db/tables/transactions_table.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

namespace warmika {

// The sales of the history, newest first, as rows: the invoice number shows,
// the whole sale (time, total, method) is read out.
class SalesHistoryModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<Transaction> &sales() const { return m_sales; }
    const Transaction &at(int row) const { return m_sales.at(row); }

    // With the names of the cashiers who served them, by id, and what refunds
    // gave back of them, by sale id.
    void reset(QList<Transaction> sales, const QHash<QString, QString> &cashierNames = {},
               QHash<QString, qint64> refunded = {});
    // The next page, after the rows already listed.
    void append(const QList<Transaction> &more, const QHash<QString, QString> &cashierNames = {},
                const QHash<QString, qint64> &refunded = {});
    // Who served the sale: the cashier's name, or "Pemilik".
    QString servedBy(int row) const;
    // Once the shop has several computers: the name of the one each sale was
    // made on, by device id (empty: not shown).
    void setComputerNames(const QHash<QString, QString> &names);
    // Who served the sale, and on which computer once the shop has several:
    // "Pemilik · Kasir 1".
    QString servedWhere(int row) const;

    // What undid the sale of `row` since it was sold: "Dibatalkan", "Diretur"
    // (all of it came back), "Retur sebagian", or empty.
    QString markOf(int row) const;
    bool isVoid(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Transaction> m_sales;
    QHash<QString, QString> m_names;
    QHash<QString, QString> m_computers;
    QHash<QString, qint64> m_refunded;
};

} // namespace warmika
