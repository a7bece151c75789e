#pragma once

#include "data/db/app_database.h"

#include <QObject>

#include <SQLiteCpp/Database.h>

#include <memory>
#include <optional>

namespace warmika {

// Lives on the database thread and owns the connection there.
class DatabaseWorker : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseWorker(std::function<QString()> documentsDir);
    ~DatabaseWorker() override;

    // Runs one job; returns the tables to announce (empty after a rollback).
    TableSet execute(const std::function<void(SQLite::Database &)> &body,
                     const std::function<void(std::exception_ptr)> &fail, bool inTransaction,
                     const TableSet &alsoTouches);

    void close();

private:
    SQLite::Database &connection();
    static void onUpdate(void *self, int op, const char *database, const char *table,
                         long long rowid);

    std::function<QString()> m_documentsDir;
    std::unique_ptr<SQLite::Database> m_db;
    std::exception_ptr m_openError;
    bool m_closed = false;
    TableSet m_changed;
};

} // namespace warmika
