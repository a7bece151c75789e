#pragma once

#include "data/db/live_query.h"
#include "data/repositories/stock_by_product.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace warmika {

class StockRepository;

// The stock on hand of the products a list shows now, for all of its tiles:
// one live read of the whole set, re-run after every committed write to the
// ledger and whenever the set in view changes. A sale therefore refreshes a
// screenful of figures with one job instead of one per tile. Owned by the list
// that shows it; the repository must outlive it.
class StockInView : public QObject
{
    Q_OBJECT

public:
    explicit StockInView(StockRepository &stock, QObject *parent = nullptr);
    ~StockInView() override;

    // The products in view, in any order. Another set is read at once; the
    // figures of products still in view stay shown until it arrives.
    void setProductIds(const QList<QString> &productIds);
    const QSet<QString> &productIds() const { return m_ids; }

    // The product's own stock (movements without a variant), also for a
    // product with variants, as last read; nothing before a read that covers
    // the product has arrived.
    std::optional<qint64> ownStock(const QString &productId) const;
    // The last read of a set holding the product failed.
    bool failed(const QString &productId) const;
    // The last figure read for the product, kept after it left the view.
    std::optional<qint64> lastKnown(const QString &productId) const;

    const LiveQuery<StockByProduct> &query() const { return *m_query; }

Q_SIGNALS:
    // A read of the set arrived (figures or failure).
    void changed();

private:
    void onQueryChanged();

    std::unique_ptr<LiveQuery<StockByProduct>> m_query;
    QSet<QString> m_ids;
    // The set whose read failed last.
    QSet<QString> m_failed;
    QHash<QString, qint64> m_known;
};

} // namespace warmika
