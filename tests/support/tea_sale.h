#pragma once

#include "data/db/app_database.h"
#include "data/repositories/sale_repository.h"
#include "support/await_future.h"

#include <QString>

#include <SQLiteCpp/Database.h>

namespace warmika::test {

// One tea sold for cash: the smallest change a shop writes to its file.
inline void sellTea(SaleRepository &sales, const QString &invoice)
{
    SaleRepository::NewSale sale;
    sale.invoiceNo = invoice;
    sale.items = {{.productId = QStringLiteral("p1"),
                   .name = QStringLiteral("Teh"),
                   .price = 3000,
                   .qty = 1}};
    sale.paid = 3000;
    (void)await(sales.createSale(sale));
}

// How many sales the file at `path` holds, read from the file itself.
inline qint64 salesIn(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT COUNT(*) FROM transactions").getInt64();
}

// The same for the file the program has open, through its worker.
inline qint64 salesOf(AppDatabase &db)
{
    return await(db.run([](SQLite::Database &c) {
        return qint64(c.execAndGet("SELECT COUNT(*) FROM transactions").getInt64());
    }));
}

} // namespace warmika::test
