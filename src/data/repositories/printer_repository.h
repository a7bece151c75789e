#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/drawer_openings_table.h"
#include "data/repositories/printer_setup.h"

#include <QFuture>
#include <QList>

#include <memory>
#include <optional>

namespace warmika {

class AppDatabase;

// The receipt printer's setup as stored, and the record of cash drawer
// openings without a sale.
class PrinterRepository
{
public:
    explicit PrinterRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // The printer's keys and the shop's logo, read in one job.
    QFuture<PrinterSetup> getSetup();

    // Records an opening of the drawer by whoever is on duty (nothing: the
    // owner) and answers the printer to send the pulse to, both in one job:
    // an opening is recorded only while a usable printer is set up, and the
    // pulse goes out only once it is recorded. Fails with the reason in the
    // owner's words when no printer is set up.
    QFuture<PrinterSetup> recordDrawerOpening(const std::optional<Cashier> &onDuty);

    // Every recorded opening, newest first; follows new openings.
    std::unique_ptr<LiveQuery<QList<DrawerOpening>>> watchDrawerOpenings(QObject *parent = nullptr);

    static inline const QString kNoPrinter =
        QStringLiteral("Printer struk belum diatur. Atur di Pengaturan Toko › Printer Struk.");

private:
    AppDatabase &m_db;
};

} // namespace warmika
