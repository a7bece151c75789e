#pragma once

#include "data/db/live_query.h"
#include "data/db/tables/cashiers_table.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <memory>

namespace warmika {

class AppDatabase;

// Local cashier profiles, each guarded by a PIN. Rows are never deleted; the
// repository checks neither PIN length nor names (the dialogs do).
class CashierRepository
{
public:
    explicit CashierRepository(AppDatabase &db)
        : m_db(db)
    {
    }

    // Not removed and active, by name.
    std::unique_ptr<LiveQuery<QList<Cashier>>> watchActiveCashiers(QObject *parent = nullptr);
    // Not removed, by name.
    std::unique_ptr<LiveQuery<QList<Cashier>>> watchAllCashiers(QObject *parent = nullptr);
    // Every cashier ever made, removed ones too, by name: whose sales a
    // report can show.
    QFuture<QList<Cashier>> getEveryCashier();

    QFuture<QString> createCashier(const QString &name, const QString &pin);
    QFuture<void> updateName(const QString &id, const QString &name);
    QFuture<void> setActive(const QString &id, bool active);
    QFuture<void> resetPin(const QString &id, const QString &pin);
    QFuture<void> softDeleteCashier(const QString &id);
    // Any row with that id, active or not, removed or not.
    QFuture<bool> verifyPin(const QString &id, const QString &pin);

private:
    QFuture<void> update(const QString &id, CashiersCompanion changes);

    AppDatabase &m_db;
};

} // namespace warmika
