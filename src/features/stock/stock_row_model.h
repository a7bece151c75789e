#pragma once

#include <QAbstractListModel>
#include <QList>

#include <functional>
#include <utility>

namespace warmika {

// A read-only list model over a list of records, each described role by role
// by a function (see StockRowDelegate for the roles). The records are held as
// given, without copying them out into rows, so a catalog of twenty thousand
// products or a stock card of ten thousand movements is handed over at once.
// `newestFirst` shows the list from its end, for ledgers kept oldest first.
template <typename T>
class StockRowModel : public QAbstractListModel
{
public:
    using Describe = std::function<QVariant(const T &record, int role)>;

    explicit StockRowModel(Describe describe, QObject *parent = nullptr)
        : QAbstractListModel(parent)
        , m_describe(std::move(describe))
    {
    }

    void setRecords(QList<T> records, bool newestFirst = false)
    {
        beginResetModel();
        m_records = std::move(records);
        m_newestFirst = newestFirst;
        endResetModel();
    }

    void clear() { setRecords({}); }

    const QList<T> &records() const { return m_records; }

    // The record shown in `row`.
    const T &at(int row) const
    {
        return m_records.at(m_newestFirst ? m_records.size() - 1 - row : row);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_records.size())
            return {};
        return m_describe(at(index.row()), role);
    }

private:
    Describe m_describe;
    QList<T> m_records;
    bool m_newestFirst = false;
};

} // namespace warmika
