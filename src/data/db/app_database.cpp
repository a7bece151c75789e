#include "data/db/app_database.h"

#include "data/db/database_worker.h"
#include "data/db/schema.h"

#include <QDir>
#include <QPointer>
#include <QThread>

#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <stdexcept>

namespace warmika {

DatabaseWorker::DatabaseWorker(std::function<QString()> documentsDir)
    : m_documentsDir(std::move(documentsDir))
{
}

DatabaseWorker::~DatabaseWorker() = default;

void DatabaseWorker::onUpdate(void *self, int, const char *, const char *table, long long)
{
    static_cast<DatabaseWorker *>(self)->m_changed.insert(QString::fromUtf8(table));
}

SQLite::Database &DatabaseWorker::connection()
{
    if (m_db)
        return *m_db;
    if (m_openError)
        std::rethrow_exception(m_openError);
    if (m_closed)
        throw std::runtime_error("Database sudah ditutup");
    try {
        const QString dir = m_documentsDir ? m_documentsDir() : QString();
        if (dir.isEmpty())
            throw std::runtime_error("Direktori dokumen tidak ditemukan");
        if (!QDir().mkpath(dir))
            throw std::runtime_error("Direktori dokumen tidak dapat dibuat: " + dir.toStdString());
        const QString path = QDir(dir).filePath(AppDatabase::kFileName);
        auto db = std::make_unique<SQLite::Database>(path.toStdString(),
                                                     SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Reads map the file instead of copying every page through a system
        // call; a year's report touches hundreds of megabytes of a large shop.
        db->exec("PRAGMA mmap_size = 1073741824");
        schema::migrate(*db);
        sqlite3_update_hook(db->getHandle(), &DatabaseWorker::onUpdate, this);
        m_db = std::move(db);
    } catch (...) {
        // The connection is never retried within one run: every later job gets
        // the same failure.
        m_openError = std::current_exception();
        throw;
    }
    return *m_db;
}

TableSet DatabaseWorker::execute(const std::function<void(SQLite::Database &)> &body,
                                 const std::function<void(std::exception_ptr)> &fail,
                                 bool inTransaction, const TableSet &alsoTouches)
{
    m_changed.clear();
    try {
        SQLite::Database &db = connection();
        if (inTransaction) {
            SQLite::Transaction tx(db);
            body(db);
            tx.commit();
        } else {
            body(db);
        }
    } catch (...) {
        fail(std::current_exception());
        // Outside a transaction each write committed on its own, so what was
        // written before the failure is real and is announced; a rollback is not.
        TableSet partial = inTransaction ? TableSet{} : m_changed;
        m_changed.clear();
        return partial;
    }
    TableSet changed = m_changed;
    changed.unite(alsoTouches);
    m_changed.clear();
    return changed;
}

void DatabaseWorker::close()
{
    m_db.reset();
    m_closed = true;
}

AppDatabase::AppDatabase(std::function<QString()> documentsDir, QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
    , m_worker(new DatabaseWorker(std::move(documentsDir)))
{
    qRegisterMetaType<TableSet>();
    m_thread->setObjectName(QStringLiteral("warmika-db"));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

AppDatabase::~AppDatabase()
{
    // Jobs already queued run first; then the connection closes on its own thread.
    DatabaseWorker *worker = m_worker;
    QThread *thread = m_thread;
    QMetaObject::invokeMethod(
        worker,
        [worker, thread] {
            worker->close();
            delete worker;
            thread->quit();
        },
        Qt::QueuedConnection);
    thread->wait();
    delete thread;
}

void AppDatabase::enqueue(Body body, Fail fail, std::function<void()> done, bool inTransaction,
                          TableSet alsoTouches)
{
    QPointer<AppDatabase> self(this);
    DatabaseWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [self, worker, body = std::move(body), fail = std::move(fail), done = std::move(done),
         inTransaction, alsoTouches = std::move(alsoTouches)] {
            const TableSet changed = worker->execute(body, fail, inTransaction, alsoTouches);
            done();
            if (!changed.isEmpty() && self) {
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, changed] {
                        if (self)
                            Q_EMIT self->tablesChanged(changed);
                    },
                    Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
}

namespace {
// Children before the tables they refer to.
const char *const kBusinessTables[] = {
    "stock_movements", "transaction_items",      "transactions", "product_variants", "products",
    "categories",      "customer_debt_payments", "customers",    "cashiers",
};
} // namespace

TableSet AppDatabase::businessTables()
{
    TableSet names;
    for (const char *t : kBusinessTables)
        names.insert(QString::fromLatin1(t));
    return names;
}

void AppDatabase::wipeBusinessTables(SQLite::Database &db)
{
    SQLite::Transaction tx(db);
    for (const char *t : kBusinessTables)
        db.exec(std::string("DELETE FROM \"") + t + "\"");
    tx.commit();
}

QFuture<void> AppDatabase::wipeBusinessData()
{
    // A DELETE without WHERE skips the update hook, so the tables are named.
    return run([](SQLite::Database &db) { wipeBusinessTables(db); }, businessTables());
}

} // namespace warmika
