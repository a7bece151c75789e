#pragma once

#include "backend/backend_client.h"
#include "core/guarded_future.h"
#include "data/db/app_database.h"
#include "data/providers/sync_service.h"
#include "data/providers/sync_status.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/sync_repository.h"
#include "support/await_future.h"
#include "support/quick_sync.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <functional>
#include <memory>

namespace warmika::test {

// Spins the event loop until `done()` holds; false after `timeoutMs`. A
// condition, never a fixed wait.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

// One till of a shop in this process: its own data file and sign-in, the
// real repositories and the real sync service against a real server.
struct SyncTill
{
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<SyncRepository> repo;
    std::unique_ptr<SyncStatus> status;
    std::unique_ptr<SyncService> service;
    std::unique_ptr<SaleRepository> sales;
    std::unique_ptr<CustomerRepository> customers;

    SyncTill(const QString &url, const QString &anonKey, SyncOptions options = quickSync(),
             BackendClient::Timeouts timeouts = {2000, 4000})
    {
        const QString path = dir.path();
        db = std::make_unique<AppDatabase>([path] { return path; });
        client = std::make_unique<BackendClient>(
            BackendClient::Options{url, anonKey, path + QStringLiteral("/session.json"), timeouts});
        client->setRestTimeouts(timeouts);
        repo = std::make_unique<SyncRepository>(*db);
        status = std::make_unique<SyncStatus>();
        service = std::make_unique<SyncService>(*db, *repo, *client, *status, options);
        sales = std::make_unique<SaleRepository>(*db);
        customers = std::make_unique<CustomerRepository>(*db);
    }

    ~SyncTill()
    {
        // The service first: nothing of it may outlive the file or the client.
        service.reset();
        client.reset();
        db.reset();
    }

    QString filePath() const { return QDir(dir.path()).filePath(AppDatabase::kFileName); }

    // Signs in and stores the owner as the file's, as the login does.
    void signIn(const QString &email, const QString &password)
    {
        await(client->signInWithPassword(email, password));
        const QString id = *client->currentUserId();
        await(db->run([id](SQLite::Database &c) {
            SQLite::Statement st(c, "INSERT INTO settings (key, value) VALUES ('owner_user_id', "
                                    "?) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
            st.bind(1, id.toStdString());
            st.exec();
        }));
    }

    SyncState::Phase phase() const { return status->value().phase; }

    // Nothing left to send, and a cycle ended after that.
    bool waitSynced(int timeoutMs = 20000)
    {
        return waitUntil(
            [this] {
                const SyncState &s = status->value();
                return s.phase == SyncState::Phase::Synced && s.waiting == 0;
            },
            timeoutMs);
    }

    QString sell(const QString &invoice, const QString &product, qint64 price, qint64 qty = 1,
                 std::optional<QString> customer = std::nullopt,
                 PaymentMethod method = PaymentMethod::cash, qint64 paid = -1)
    {
        SaleRepository::NewSale sale;
        sale.invoiceNo = invoice;
        sale.customerId = std::move(customer);
        sale.items = {{.productId = product, .name = product, .price = price, .qty = qty}};
        sale.paid = paid < 0 ? price * qty : paid;
        sale.paymentMethod = method;
        return await(sales->createSale(sale)).saleId;
    }

    qint64 scalar(const QString &sql)
    {
        return await(db->run([sql](SQLite::Database &c) {
            return qint64(c.execAndGet(sql.toStdString()).getInt64());
        }));
    }
};

// What two files must agree on once they are shared: every sale once with its
// status and shift, the stock of every key, the debt and points of every
// customer, the catalog, the voids and refunds, the shifts with their cash
// and Z reports.
inline QMap<QString, QString> ledgerIn(SQLite::Database &c)
{
    QMap<QString, QString> out;
    const auto each = [&](const char *label, const char *sql) {
        SQLite::Statement st(c, sql);
        while (st.executeStep()) {
            out.insert(QString::fromLatin1(label) + u' ' +
                           QString::fromStdString(st.getColumn(0).getString()),
                       QString::fromStdString(st.getColumn(1).getString()));
        }
    };
    each("sale", "SELECT id, invoice_no || ' ' || total || ' ' || device_id || ' ' || status || "
                 "' ' || COALESCE(shift_id, '') FROM transactions");
    each("lines", "SELECT transaction_id, COUNT(*) || ' ' || SUM(line_total) FROM "
                  "transaction_items GROUP BY transaction_id");
    each("stock", "SELECT product_id || '/' || COALESCE(variant_id, ''), SUM(qty_change) FROM "
                  "stock_movements GROUP BY product_id, variant_id");
    each("debt", "SELECT customer_id, SUM(amount) FROM customer_debt_payments GROUP BY "
                 "customer_id");
    each("customer", "SELECT id, name || ' ' || points FROM customers");
    each("void", "SELECT id, transaction_id || ' ' || device_id FROM sale_voids");
    each("refund", "SELECT r.id, r.transaction_id || ' ' || r.total || ' ' || COUNT(i.id) FROM "
                   "refunds AS r LEFT JOIN refund_items AS i ON i.refund_id = r.id GROUP BY r.id");
    each("shift", "SELECT id, device_id || ' ' || opening_cash FROM shifts");
    each("cash", "SELECT id, shift_id || ' ' || direction || ' ' || amount FROM cash_movements");
    each("z", "SELECT id, shift_id || ' ' || device_id || ' ' || z_number || ' ' || counted_cash "
              "FROM z_reports");
    each("product", "SELECT id, name || ' ' || sell_price || ' ' || COALESCE(deleted_at, '') "
                    "FROM products");
    return out;
}

inline QMap<QString, QString> ledgerOf(AppDatabase &db)
{
    return await(db.run([](SQLite::Database &c) { return ledgerIn(c); }));
}

// The same for a file another process has open, read without writing.
inline QMap<QString, QString> ledgerOfFile(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    db.setBusyTimeout(5000);
    return ledgerIn(db);
}

} // namespace warmika::test
