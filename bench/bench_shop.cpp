/*
 * Opens an existing shop file through two connections and prepares the inputs that the benchmark
 * cases draw on. The constructor lets the program's registry open the file first, then drops the
 * requested speed indexes over the plain connection, and last reads products and customers into
 * memory. saleOf() builds its sales from those cached lines and does not touch the database. A
 * missing file, an unknown index name or too small a shop ends construction with an exception.
 */
#include "bench_shop.h"

#include "event_spin.h"

#include "data/db/app_database.h"
#include "data/db/schema.h"
#include "data/providers/app_context.h"
#include "data/repositories/settings_repository.h"

#include <QDir>

#include <SQLiteCpp/Statement.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace warmika::bench {

BenchShop::BenchShop(const QString &dir, const QStringList &dropIndexes)
    : m_dir(dir)
{
    if (!QFile::exists(filePath()))
        throw std::runtime_error("no shop at " + filePath().toStdString());

    AppContext::Options options;
    options.documentsDir = [dir] { return dir; };
    options.supabaseConfigured = false;
    m_context = std::make_unique<AppContext>(std::move(options));
    // The program's first statement opens the file and builds missing indexes.
    m_deviceId = await(m_context->settingsRepository().get(u"device_id"_s)).value_or(u"bench"_s);

    // Opened after the registry's first statement has been awaited, so the indexes to drop are
    // already there.
    m_bare = std::make_unique<SQLite::Database>(filePath().toStdString(), SQLite::OPEN_READWRITE);
    for (const schema::SpeedIndex &index : schema::speedIndexes()) {
        const QString name = QString::fromLatin1(index.name);
        if (dropIndexes.contains(u"all"_s) || dropIndexes.contains(name)) {
            m_bare->exec(std::string("DROP INDEX IF EXISTS ") + index.name);
            m_dropped << name;
        }
    }
    // Runs after the drops, so valid names given beside an unknown one are already gone when this
    // throws. "all" is exempt because it names no index.
    for (const QString &name : dropIndexes) {
        if (name != u"all"_s && !m_dropped.contains(name))
            throw std::runtime_error("no speed index named " + name.toStdString());
    }

    {
        SQLite::Statement st(*m_bare, "SELECT id FROM products WHERE deleted_at IS NULL AND "
                                      "is_active = 1 ORDER BY rowid LIMIT 36");
        while (st.executeStep())
            m_listed << QString::fromStdString(st.getColumn(0).getString());
    }
    {
        SQLite::Statement st(*m_bare,
                             "SELECT id, name, sku, sell_price, cost_price FROM products WHERE "
                             "deleted_at IS NULL AND is_active = 1 AND has_variants = 0 "
                             "ORDER BY rowid");
        while (st.executeStep()) {
            SaleItemInput item;
            item.productId = QString::fromStdString(st.getColumn(0).getString());
            item.name = QString::fromStdString(st.getColumn(1).getString());
            item.sku = QString::fromStdString(st.getColumn(2).getString());
            item.price = st.getColumn(3).getInt64();
            item.costPrice = st.getColumn(4).getInt64();
            item.qty = 1;
            m_plainItems.push_back(item);
        }
    }
    {
        SQLite::Statement st(*m_bare, "SELECT id FROM customers ORDER BY rowid");
        while (st.executeStep())
            m_customerIds << QString::fromStdString(st.getColumn(0).getString());
    }
    // The badge case waits for 36 publications, one per listed product, so a shorter list would
    // leave it waiting. Its fixed picks and the modulo in saleOf() also need filled lists.
    if (m_listed.size() < 36 || m_plainItems.size() < 100 || m_customerIds.isEmpty())
        throw std::runtime_error("the shop is too small for the benchmarks");
}

BenchShop::~BenchShop() = default;

QString BenchShop::filePath() const
{
    return QDir(m_dir).filePath(AppDatabase::kFileName);
}

SaleRepository::NewSale BenchShop::saleOf(int lines, int n) const
{
    SaleRepository::NewSale sale;
    sale.deviceId = m_deviceId;
    sale.invoiceNo = u"BENCH-%1-%2"_s.arg(lines).arg(n);
    sale.paymentMethod = PaymentMethod::cash;
    const size_t count = m_plainItems.size();
    // With 1000 plain items and n = 1, the first three lines take items 919, 648 and 377.
    for (int l = 0; l < lines; ++l) {
        // A stride through the catalog that is coprime with its size in practice.
        SaleItemInput item = m_plainItems[(size_t(n) * 7919 + size_t(l) * 104729) % count];
        // Quantities cycle through 1, 2 and 3: n = 1 and l = 1 gives 3. paid grows by the same
        // product, so the sale is paid exactly.
        item.qty = 1 + (n + l) % 3;
        sale.paid += item.price * item.qty;
        sale.items.append(item);
    }
    return sale;
}

} // namespace warmika::bench
