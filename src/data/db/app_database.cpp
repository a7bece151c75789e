#include "data/db/app_database.h"

#include "data/db/data_file_check.h"
#include "data/db/database_worker.h"
#include "data/db/schema.h"
#include "data/db/sql.h"
#include "data/db/tables/settings_table.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThread>

#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace warmika {

namespace {

// A writer elsewhere (a backup tool copying the file, say) holds it for a
// moment; a sale waits that long instead of failing at once.
constexpr int kBusyTimeoutMs = 5000;

// Reading every page costs about 0.15 s per 64 MB on the reference machine, so
// files up to this size are checked whole on every opening. A larger one is
// checked only when a program stopped in the middle of writing it.
constexpr qint64 kWholeCheckLimit = 256ll * 1024 * 1024;

// Checking a file this large takes a moment the user notices, so the first
// screen says what is going on.
constexpr qint64 kAnnouncedCheckSize = 64ll * 1024 * 1024;

std::atomic<quint64> g_connections{0};
thread_local quint64 t_connectionSerial = 0;
// Rows written per table through this thread's connection since it opened.
thread_local QHash<QByteArray, quint64> t_rowsWritten;

void checkWholeFile(SQLite::Database &db, const QString &path)
{
    const QString verdict = DataFileCheck::quickCheck(db);
    if (verdict != QLatin1String("ok")) {
        throw DatabaseError(DatabaseError::Kind::Corrupt,
                            DatabaseError::messageFor(DatabaseError::Kind::Corrupt), path, verdict);
    }
}

} // namespace

DatabaseWorker::DatabaseWorker(std::function<QString()> documentsDir)
    : m_documentsDir(std::move(documentsDir))
{
}

DatabaseWorker::~DatabaseWorker() = default;

void DatabaseWorker::onUpdate(void *self, int, const char *, const char *table, long long)
{
    static_cast<DatabaseWorker *>(self)->m_changed.insert(QString::fromUtf8(table));
    ++t_rowsWritten[QByteArray(table)];
}

std::exception_ptr DatabaseWorker::translated(const SQLite::Exception &error) const
{
    const auto kind = DatabaseError::kindOfSqliteCode(error.getExtendedErrorCode());
    if (!kind)
        return std::make_exception_ptr(error);
    return std::make_exception_ptr(DatabaseError(*kind, DatabaseError::messageFor(*kind), m_path,
                                                 QString::fromUtf8(error.what())));
}

std::unique_ptr<SQLite::Database> DatabaseWorker::openFile()
{
    using Kind = DatabaseError::Kind;
    const QString dir = m_documentsDir ? m_documentsDir() : QString();
    if (dir.isEmpty())
        throw DatabaseError(Kind::Other, QStringLiteral("Folder dokumen tidak ditemukan."));
    m_path = QDir(dir).filePath(AppDatabase::kFileName);
    if (!QDir().mkpath(dir)) {
        throw DatabaseError(Kind::Other, QStringLiteral("Folder data tidak dapat dibuat: ") + dir,
                            m_path);
    }
    // Nothing below writes to the file before it has passed every check, so a
    // file that fails stays exactly as it was found (SQLite itself only puts
    // back what a program that stopped mid-write left in its journal).
    DataFileCheck::beforeOpen(m_path);
    const QFileInfo info(m_path);
    const bool exists = info.exists();
    const bool hotJournal = DataFileCheck::hasHotJournal(m_path);
    const bool wholeCheck = hotJournal || info.size() <= kWholeCheckLimit;
    try {
        // An existing file is only opened: a path that vanished meanwhile
        // fails instead of quietly becoming an empty shop.
        auto db = std::make_unique<SQLite::Database>(
            m_path.toStdString(), SQLite::OPEN_READWRITE | (exists ? 0 : SQLite::OPEN_CREATE));
        db->setBusyTimeout(kBusyTimeoutMs);
        // A large sort (a year of sale lines grouped by product) may use a
        // second thread; small ones never start it.
        db->exec("PRAGMA threads = 2");
        // A row replaced by INSERT OR REPLACE (a synced row written again, say)
        // then goes through the delete triggers, so the stock balances and the
        // search index forget what it held before.
        db->exec("PRAGMA recursive_triggers = ON");
        // The header and the schema: a foreign or damaged first page fails here.
        (void)db->execAndGet("SELECT COUNT(*) FROM sqlite_master");
        if (wholeCheck) {
            if (info.size() > kAnnouncedCheckSize)
                Q_EMIT preparingData();
            checkWholeFile(*db, m_path);
        }
        schema::bringToCurrentVersion(*db);
        // A file that cannot take the table now is still used; what needs the
        // table says so, and the next opening tries again.
        try {
            schema::createSideTables(*db);
        } catch (const std::exception &) {
        }
        if (schema::missingSpeedIndexes(*db) > 0) {
            Q_EMIT preparingData();
            // The indexes only make reads faster: a file that cannot take them
            // now (a full disk, a file that cannot be written) is still used,
            // and the next opening tries again.
            try {
                schema::createSpeedIndexes(*db);
            } catch (const std::exception &) {
            }
        }
        // The same for the stock balances and the search index: without them
        // the reads sum the ledger and scan the catalog, as they did before.
        // Checked against the rows they come from whenever the whole file is
        // checked (or a program stopped while writing it).
        try {
            if (!schema::derivedDataInPlace(*db)) {
                Q_EMIT preparingData();
                schema::buildDerivedData(*db);
            } else if (wholeCheck) {
                schema::repairDerivedData(*db);
            }
        } catch (const std::exception &) {
        }
        return db;
    } catch (const DatabaseError &error) {
        if (!error.path().isEmpty())
            throw;
        throw DatabaseError(error.kind(), error.message(), m_path, error.detail());
    } catch (const SQLite::Exception &error) {
        const auto kind = DatabaseError::kindOfSqliteCode(error.getExtendedErrorCode());
        const QString detail = QString::fromUtf8(error.what());
        // At this point a file SQLite cannot open is the data file itself.
        if (!kind || ((error.getErrorCode() & 0xff) == SQLITE_CANTOPEN && exists)) {
            throw DatabaseError(Kind::Other, DatabaseError::messageFor(Kind::Other), m_path,
                                detail);
        }
        throw DatabaseError(*kind, DatabaseError::messageFor(*kind), m_path, detail);
    }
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
        auto db = openFile();
        sqlite3_update_hook(db->getHandle(), &DatabaseWorker::onUpdate, this);
        m_db = std::move(db);
        t_connectionSerial = ++g_connections;
        t_rowsWritten.clear();
        m_isOpen.store(true);
        Q_EMIT opened();
    } catch (...) {
        // Remembered until reopen(): every later job gets the same failure.
        m_openError = std::current_exception();
        throw;
    }
    return *m_db;
}

std::optional<DatabaseError> DatabaseWorker::open(bool retry)
{
    if (retry && !m_db)
        m_openError = nullptr;
    try {
        connection();
    } catch (const DatabaseError &error) {
        return error;
    } catch (const std::exception &error) {
        return DatabaseError(DatabaseError::Kind::Other,
                             DatabaseError::messageFor(DatabaseError::Kind::Other), m_path,
                             QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

bool DatabaseWorker::isReadOnlyConnection() const
{
    return m_db && sqlite3_db_readonly(m_db->getHandle(), "main") == 1;
}

TableSet DatabaseWorker::execute(const std::function<void(SQLite::Database &)> &body,
                                 const std::function<void(std::exception_ptr)> &fail,
                                 bool inTransaction, const TableSet &alsoTouches)
{
    m_changed.clear();
    const auto attempt = [&] {
        SQLite::Database &db = connection();
        if (inTransaction) {
            SQLite::Transaction tx(db);
            body(db);
            tx.commit();
        } else {
            body(db);
        }
    };
    std::exception_ptr error;
    try {
        try {
            attempt();
        } catch (const SQLite::Exception &sqliteError) {
            // A file opened while it could not be written stays read-only for
            // the connection's life. When a write fails on such a connection,
            // the file is opened again; if it takes writes now, the job runs
            // once more (a read-only connection wrote nothing the first time),
            // so a sale goes through as soon as write access is back.
            if ((sqliteError.getErrorCode() & 0xff) != SQLITE_READONLY || !isReadOnlyConnection())
                throw;
            dropConnection();
            m_changed.clear();
            connection();
            if (isReadOnlyConnection())
                throw;
            attempt();
        }
    } catch (const SQLite::Exception &sqliteError) {
        error = translated(sqliteError);
    } catch (...) {
        error = std::current_exception();
    }
    // A DELETE without WHERE skips the update hook: the tables a job names
    // count as written, whether it went through or not.
    for (const QString &table : alsoTouches)
        ++t_rowsWritten[table.toUtf8()];
    if (error) {
        fail(error);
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

std::exception_ptr
DatabaseWorker::replaceFile(const std::function<void(SQLite::Database &)> &before,
                            const std::function<void(const QString &)> &swap, bool &swapped)
{
    m_changed.clear();
    swapped = false;
    try {
        before(connection());
        // Closed while the file is replaced: no page of the old file stays in
        // use, and the new one is opened as at a start.
        dropConnection();
        swapped = true;
        std::exception_ptr swapFailure;
        try {
            swap(m_path);
        } catch (...) {
            swapFailure = std::current_exception();
        }
        connection();
        m_changed.clear();
        return swapFailure;
    } catch (const SQLite::Exception &error) {
        m_changed.clear();
        return translated(error);
    } catch (...) {
        m_changed.clear();
        return std::current_exception();
    }
}

void DatabaseWorker::runStep(const std::shared_ptr<SteppedJob> &job)
{
    if (job->ended)
        return;
    if (std::find(m_stepped.begin(), m_stepped.end(), job) == m_stepped.end())
        m_stepped.push_back(job);
    bool more = false;
    bool failed = false;
    (void)execute([&](SQLite::Database &db) { more = job->step(db); },
                  [&](std::exception_ptr error) {
                      failed = true;
                      job->promise.setException(error);
                  },
                  false, {});
    if (job->ended)
        return;
    if (more && !failed) {
        // At the end of the queue: the jobs that arrived during this step go first.
        QMetaObject::invokeMethod(
            this, [this, job] { runStep(job); }, Qt::QueuedConnection);
        return;
    }
    job->ended = true;
    job->promise.finish();
    m_stepped.erase(std::remove(m_stepped.begin(), m_stepped.end(), job), m_stepped.end());
}

void DatabaseWorker::abandonSteps()
{
    const auto jobs = std::move(m_stepped);
    m_stepped.clear();
    for (const std::shared_ptr<SteppedJob> &job : jobs) {
        if (job->ended)
            continue;
        job->ended = true;
        if (job->abandoned)
            job->abandoned();
        job->promise.setException(std::make_exception_ptr(
            DatabaseError(DatabaseError::Kind::Other,
                          QStringLiteral("Pekerjaan dihentikan karena berkas data ditutup."))));
        job->promise.finish();
    }
}

void DatabaseWorker::dropConnection()
{
    abandonSteps();
    sql::forgetStatements();
    t_connectionSerial = 0;
    m_db.reset();
    m_isOpen.store(false);
}

void DatabaseWorker::close()
{
    dropConnection();
    m_closed = true;
}

AppDatabase::AppDatabase(std::function<QString()> documentsDir, QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
    , m_worker(new DatabaseWorker(std::move(documentsDir)))
{
    qRegisterMetaType<TableSet>();
    m_thread->setObjectName(QStringLiteral("warmika-db"));
    connect(m_worker, &DatabaseWorker::preparingData, this, &AppDatabase::preparingData,
            Qt::QueuedConnection);
    connect(m_worker, &DatabaseWorker::opened, this, &AppDatabase::opened, Qt::QueuedConnection);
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

quint64 AppDatabase::connectionSerial()
{
    return t_connectionSerial;
}

quint64 AppDatabase::rowsWrittenTo(const char *table)
{
    return t_rowsWritten.value(QByteArray::fromRawData(table, qsizetype(qstrlen(table))));
}

bool AppDatabase::isOpen() const
{
    return m_worker->isOpen();
}

QFuture<std::optional<DatabaseError>> AppDatabase::open()
{
    return openOnWorker(false);
}

QFuture<std::optional<DatabaseError>> AppDatabase::reopen()
{
    return openOnWorker(true);
}

QFuture<std::optional<DatabaseError>> AppDatabase::openOnWorker(bool retry)
{
    auto promise = std::make_shared<QPromise<std::optional<DatabaseError>>>();
    QFuture<std::optional<DatabaseError>> future = promise->future();
    promise->start();
    DatabaseWorker *worker = m_worker;
    // Queued behind the jobs already sent, like any job.
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, retry] {
            promise->addResult(worker->open(retry));
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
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

QFuture<void> AppDatabase::runInSteps(Step step, std::function<void()> abandoned)
{
    auto job = std::make_shared<SteppedJob>();
    job->step = std::move(step);
    job->abandoned = std::move(abandoned);
    job->promise.start();
    QFuture<void> future = job->promise.future();
    DatabaseWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, job] { worker->runStep(job); }, Qt::QueuedConnection);
    return future;
}

void AppDatabase::replaceFile(std::function<void(SQLite::Database &)> before,
                              std::function<void(const QString &path)> swap,
                              std::function<void(std::exception_ptr failure)> finished)
{
    QPointer<AppDatabase> self(this);
    DatabaseWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [self, worker, before = std::move(before), swap = std::move(swap),
         finished = std::move(finished)] {
            bool swapped = false;
            const std::exception_ptr failure = worker->replaceFile(before, swap, swapped);
            // Whatever is in place now, every list reads it again; a refusal
            // before the swap changed nothing.
            if (swapped && self) {
                QMetaObject::invokeMethod(
                    self.data(),
                    [self] {
                        if (self)
                            Q_EMIT self->tablesChanged(allTables());
                    },
                    Qt::QueuedConnection);
            }
            if (finished)
                finished(failure);
        },
        Qt::QueuedConnection);
}

namespace {
// Children before the tables they refer to.
const char *const kBusinessTables[] = {
    "stock_movements",   "refund_items",
    "refunds",           "sale_voids",
    "transaction_items", "transactions",
    "product_variants",  "products",
    "categories",        "customer_debt_payments",
    "customers",         "cashiers",
    "drawer_openings",   "z_reports",
    "cash_movements",    "shifts",
    "sync_outbox",       "sync_positions",
    "sync_refusals",     "sync_devices",
    "sync_state",
};
} // namespace

TableSet AppDatabase::businessTables()
{
    TableSet names;
    for (const char *t : kBusinessTables)
        names.insert(QString::fromLatin1(t));
    return names;
}

TableSet AppDatabase::allTables()
{
    TableSet names = businessTables();
    names.insert(QLatin1String(SettingsTable::kName));
    return names;
}

void AppDatabase::wipeBusinessTables(SQLite::Database &db)
{
    SQLite::Transaction tx(db);
    // Without their triggers the tables are emptied at once instead of row
    // by row; what the triggers keep is emptied with them.
    schema::beforeWipe(db);
    for (const char *t : kBusinessTables)
        db.exec(std::string("DELETE FROM \"") + t + "\"");
    schema::afterWipe(db);
    tx.commit();
}

QFuture<void> AppDatabase::wipeBusinessData()
{
    // A DELETE without WHERE skips the update hook, so the tables are named.
    return run([](SQLite::Database &db) { wipeBusinessTables(db); }, businessTables());
}

} // namespace warmika
