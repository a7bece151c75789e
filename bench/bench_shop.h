#pragma once

#include "data/repositories/sale_item_input.h"
#include "data/repositories/sale_repository.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

#include <memory>
#include <vector>

namespace warmika {
class AppContext;
}

namespace warmika::bench {

// A generated shop opened twice: through the program's registry (AppContext,
// its database worker and repositories) and through a plain connection for the
// same statements run bare. A few facts about the shop are read up front, so
// the cases pick their products and customers without timing that.
class BenchShop
{
public:
    // `dir` holds "warmika.sqlite". The program opens it first, so the speed
    // indexes exist; then the ones named in `dropIndexes` ("all" for every one)
    // are dropped, for figures without them.
    BenchShop(const QString &dir, const QStringList &dropIndexes);
    ~BenchShop();

    const QString &dir() const { return m_dir; }
    QString filePath() const;
    AppContext &context() { return *m_context; }
    SQLite::Database &bare() { return *m_bare; }
    // Whether any speed index was dropped for this run.
    bool indexesDropped() const { return !m_dropped.isEmpty(); }
    const QStringList &droppedIndexes() const { return m_dropped; }

    // The first products of the catalog, as the counter's grid shows them.
    const QStringList &listedProductIds() const { return m_listed; }
    // Active products without variants, as sale lines, in catalog order.
    const std::vector<SaleItemInput> &plainItems() const { return m_plainItems; }
    const QStringList &customerIds() const { return m_customerIds; }
    // A regular with `purchases` sales of their own (every third on credit,
    // half of that repaid), added to the file the first time it is asked for:
    // the generated shop spreads its sales too thinly for a long history.
    QString regularCustomer(int purchases);
    QString deviceId() const { return m_deviceId; }

    // The id of a product whose own stock has `movements` movements over the
    // shop's history (a busy product's stock card). Written into the file the
    // first time a run asks for it, found again by its code after that.
    QString productWithMovements(int movements);

    // A cash sale of `lines` lines, the n-th of a series: different products
    // each time, spread over the catalog.
    SaleRepository::NewSale saleOf(int lines, int n) const;

private:
    QString m_dir;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<SQLite::Database> m_bare;
    QStringList m_dropped;
    QStringList m_listed;
    std::vector<SaleItemInput> m_plainItems;
    QStringList m_customerIds;
    QString m_deviceId;
};

} // namespace warmika::bench
