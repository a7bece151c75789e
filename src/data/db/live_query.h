#pragma once

#include "core/guarded_future.h"
#include "data/db/app_database.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace warmika {

// A read that follows the database: it re-runs after every committed job that
// changed one of its tables, keeps showing its last value while re-running, and
// folds a burst of notices into one re-run.
class LiveQueryBase : public QObject
{
    Q_OBJECT

public:
    enum class Status { Loading, Value, Error };

    Status status() const { return m_status; }
    bool isLoading() const { return m_status == Status::Loading; }
    bool hasError() const { return m_status == Status::Error; }
    QString errorText() const { return m_error; }
    // True while a run is under way (the last value is still shown meanwhile).
    bool isRunning() const { return m_running; }
    const TableSet &tables() const { return m_tables; }

    // Runs the read again now, or right after the run under way.
    void refresh();

Q_SIGNALS:
    // A new value or error was published.
    void changed();

protected:
    LiveQueryBase(AppDatabase *db, TableSet tables, QObject *parent);

    // Starts the read; the subclass calls finishValue or finishError when done.
    virtual void startRun(quint64 generation) = 0;
    // Tells whether a result of the given read generation is still wanted.
    void finishRun(quint64 generation, const std::function<void()> &publish);
    void finishError(quint64 generation, const QString &error);
    // The read itself changed (for example a new search text): a result of an
    // older read is dropped instead of shown.
    void readerChanged();

    AppDatabase *m_db;

private:
    void onTablesChanged(const TableSet &tables);
    void start();

    TableSet m_tables;
    Status m_status = Status::Loading;
    QString m_error;
    bool m_running = false;
    bool m_rerun = false;
    quint64 m_generation = 0;
};

template <typename T>
class LiveQuery : public LiveQueryBase
{
public:
    using Reader = std::function<T(SQLite::Database &)>;

    LiveQuery(AppDatabase *db, TableSet tables, Reader reader, QObject *parent = nullptr)
        : LiveQueryBase(db, std::move(tables), parent)
        , m_reader(std::move(reader))
    {
        refresh();
    }

    bool hasValue() const { return m_value.has_value(); }
    // The last value read; valid once hasValue() is true.
    const T &value() const { return *m_value; }

    // Replaces the read; a run of the old read still under way is not shown.
    void setReader(Reader reader)
    {
        m_reader = std::move(reader);
        readerChanged();
    }

protected:
    void startRun(quint64 generation) override
    {
        // A query destroyed meanwhile drops the result.
        const auto read = guarded::then(m_db->run(m_reader), this, [this, generation](T value) {
            finishRun(generation, [&] { m_value = std::move(value); });
        });
        guarded::onFailed(read, this, [this, generation](const QString &error) {
            finishError(generation, error);
        });
    }

private:
    Reader m_reader;
    std::optional<T> m_value;
};

} // namespace warmika
