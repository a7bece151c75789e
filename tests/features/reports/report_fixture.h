/*
 * Fills a database with products and sales for report tests and reads back what the stock report
 * shows. A test adds a product, puts its id into sale lines, and records them either through the
 * sale repository or as rows written directly with a chosen time. These calls wait for the
 * database, so the data is in place when they return. The report loads on its own schedule, so
 * poll until it has stopped loading before reading its rows.
 */
#pragma once

// A window with the program's routes over a real database in a temporary
// folder, the report screens pushed over a plain home screen, and the
// platform's recording fakes. Sales are written as the counter writes them,
// or with a chosen time for the date-range cases.
#include "app/app_routes.h"
#include "data/db/app_database.h"
#include "data/db/sql.h"
#include "data/db/tables/transaction_items_table.h"
#include "data/db/tables/transactions_table.h"
#include "data/providers/app_context.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/stock_repository.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/screen_parts.h"
#include "support/window_fixture.h"
#include "ui/floating_message.h"
#include "ui/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <memory>

namespace warmika::test {

// Whether any part of the stock report is still being read.
inline bool stockReportLoading(const QWidget *report)
{
    // The value label has no loading flag, so its placeholder text is compared instead. The string
    // must match the screen's wording exactly, or the report would seem finished too early.
    return part<QLabel>(report, QStringLiteral("inventoryValue"))->text() ==
               QStringLiteral("Menghitung…") ||
           listLoading(report, QStringLiteral("lowStock")) ||
           listLoading(report, QStringLiteral("slowMovers"));
}

// The rows of the stock report's "Stok Menipis", as "name · stok n".
inline QStringList lowStockRows(const QWidget *report)
{
    // Takes the accessible names, which hold the whole row in one string. The list is also empty
    // while nothing has loaded yet.
    QStringList rows;
    for (const QWidget *row : report->findChildren<QWidget *>(QStringLiteral("lowStockRow")))
        rows << row->accessibleName();
    return rows;
}

struct ReportFixture : WindowFixture
{
    // Price and cost are per unit. The name and both amounts are stored with the sale as given
    // here and are not looked up from the product.
    struct Line
    {
        QString productId;
        QString name;
        qint64 qty = 1;
        qint64 price = 0;
        qint64 cost = 0;
        std::optional<QString> variantId{};
    };

    explicit ReportFixture(QSize size = {1280, 800})
        : WindowFixture({.size = size, .routes = appRoutes})
    {
    }

    // Use the returned product's id for the sale lines. With the defaults, each unit sold earns
    // 5000 - 3000 = 2000.
    Product addProduct(const QString &name, qint64 openingStock = 20, qint64 price = 5000,
                       qint64 cost = 3000)
    {
        return await(context->productRepository().createProduct({.name = name,
                                                                 .unit = QStringLiteral("pcs"),
                                                                 .costPrice = cost,
                                                                 .sellPrice = price,
                                                                 .openingStock = openingStock}));
    }

    // A sale as the counter records it, now.
    QString sell(const QList<Line> &lines, PaymentMethod method = PaymentMethod::cash,
                 std::optional<QString> note = std::nullopt, const QString &invoice = {},
                 std::optional<QString> customerId = std::nullopt)
    {
        SaleRepository::NewSale sale;
        sale.customerId = customerId;
        // The counter advances only when no invoice number is passed in.
        sale.invoiceNo = invoice.isEmpty() ? QStringLiteral("INV-T%1").arg(++m_sales) : invoice;
        for (const Line &l : lines) {
            sale.items.append({.productId = l.productId,
                               .variantId = l.variantId,
                               .name = l.name,
                               .price = l.price,
                               .costPrice = l.cost,
                               .qty = l.qty});
            // Paid is always the exact sum of the lines, whatever the payment method: 2 x 5000 and
            // 1 x 3000 give 13000.
            sale.paid += l.price * l.qty;
        }
        sale.paymentMethod = method;
        sale.note = note;
        return await(context->saleRepository().createSale(sale)).saleId;
    }

    // A completed cash sale stored with the time `at` (local time).
    QString sellAt(const QDateTime &at, const QList<Line> &lines, const QString &invoice = {})
    {
        // Bypasses the repository to set the time, so only the sale and its items are written here
        // and no stock call is made. The counter always advances, because the id needs it even
        // when an invoice number is given.
        const QString id = QStringLiteral("sale-%1").arg(++m_sales);
        qint64 total = 0;
        for (const Line &l : lines)
            total += l.qty * l.price;
        TransactionsCompanion sale;
        sale.id = id;
        // Reuses the number just taken for the id, so sale-2 gets INV-A2. The different prefix
        // keeps it apart from the INV-T numbers of sell().
        sale.invoiceNo = invoice.isEmpty() ? QStringLiteral("INV-A%1").arg(m_sales) : invoice;
        sale.subtotal = total;
        sale.discount = qint64(0);
        sale.tax = qint64(0);
        sale.rounding = qint64(0);
        sale.total = total;
        sale.paid = total;
        sale.change = qint64(0);
        sale.paymentMethod = PaymentMethod::cash;
        sale.status = TransactionStatus::completed;
        // Stored in UTC, so the date can shift: 01:00 on 1 February at UTC+7 is saved as 18:00 on
        // 31 January.
        sale.createdAt = at.toUTC();
        sale.updatedAt = at.toUTC();
        sale.deviceId = QStringLiteral("test");
        QList<TransactionItemsCompanion> items;
        for (const Line &l : lines) {
            TransactionItemsCompanion item;
            // The size is read before the append, so line numbers start at 0, as in sale-1-line-0.
            item.id = QStringLiteral("%1-line-%2").arg(id).arg(items.size());
            item.transactionId = id;
            item.productId = l.productId;
            item.variantId = l.variantId;
            item.nameSnapshot = l.name;
            item.priceSnapshot = l.price;
            item.costSnapshot = l.cost;
            item.qty = l.qty;
            item.discount = qint64(0);
            item.lineTotal = l.qty * l.price;
            items.append(item);
        }
        await(context->database().run([sale, items](SQLite::Database &db) {
            // If an insert throws, the destructor rolls back, so no sale is left without its
            // items.
            SQLite::Transaction tx(db);
            // The sale goes in before the items that refer to its id.
            sql::insert(db, TransactionsTable::info(), sale);
            for (const auto &item : items)
                sql::insert(db, TransactionItemsTable::info(), item);
            tx.commit();
        }));
        return id;
    }

private:
    // Shared by sell() and sellAt(), which keeps generated numbers distinct within one fixture.
    int m_sales = 0;
};

} // namespace warmika::test
