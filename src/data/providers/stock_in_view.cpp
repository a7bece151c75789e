/*
 * Follows one live query whose reader is swapped when the set in view changes. An arrival either
 * marks the whole current set as failed or clears that mark and adds its figures to the remembered
 * ones; both end in changed().
 */
#include "data/providers/stock_in_view.h"

#include "data/repositories/stock_repository.h"

namespace warmika {

StockInView::StockInView(StockRepository &stock, QObject *parent)
    : QObject(parent)
    , m_query(stock.watchOwnStock({}))
{
    connect(m_query.get(), &LiveQueryBase::changed, this, &StockInView::onQueryChanged);
}

StockInView::~StockInView() = default;

void StockInView::setProductIds(const QList<QString> &productIds)
{
    // Order and repeats do not count: [a, b, a] after [b, a] starts no new read.
    QSet<QString> ids(productIds.cbegin(), productIds.cend());
    if (ids == m_ids)
        return;
    m_ids = std::move(ids);
    m_query->setReader(StockRepository::ownStockReader(m_ids.values()));
}

void StockInView::onQueryChanged()
{
    // A live query publishes only the read of its current set.
    if (m_query->hasError()) {
        // m_known is left alone, so lastKnown() still answers after a failure.
        m_failed = m_ids;
    } else {
        m_failed.clear();
        const StockByProduct &stock = m_query->value();
        // A product read without an own figure is remembered as 0, unlike one never read.
        for (auto it = stock.products.cbegin(); it != stock.products.cend(); ++it)
            m_known.insert(*it, stock.own.value(*it, 0));
    }
    Q_EMIT changed();
}

std::optional<qint64> StockInView::ownStock(const QString &productId) const
{
    return m_query->hasValue() ? m_query->value().ownStock(productId) : std::nullopt;
}

bool StockInView::failed(const QString &productId) const
{
    return m_query->hasError() && m_failed.contains(productId);
}

std::optional<qint64> StockInView::lastKnown(const QString &productId) const
{
    const auto found = m_known.constFind(productId);
    return found == m_known.cend() ? std::nullopt : std::optional<qint64>(*found);
}

} // namespace warmika
