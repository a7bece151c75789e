/*
 * Runs at most one read at a time: a refresh during a run only sets a flag, and the finishing run
 * starts the next. The generation number ties a run to its reader, so results of a replaced reader
 * are dropped.
 */
#include "data/db/live_query.h"

namespace warmika {

LiveQueryBase::LiveQueryBase(AppDatabase *db, TableSet tables, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_tables(std::move(tables))
{
    connect(m_db, &AppDatabase::tablesChanged, this, &LiveQueryBase::onTablesChanged);
}

void LiveQueryBase::onTablesChanged(const TableSet &tables)
{
    if (m_tables.intersects(tables))
        refresh();
}

void LiveQueryBase::refresh()
{
    if (m_running) {
        m_rerun = true;
        return;
    }
    start();
}

void LiveQueryBase::readerChanged()
{
    ++m_generation;
    refresh();
}

void LiveQueryBase::start()
{
    m_running = true;
    m_rerun = false;
    startRun(m_generation);
}

void LiveQueryBase::finishRun(quint64 generation, const std::function<void()> &publish)
{
    m_running = false;
    if (generation == m_generation) {
        // Publish before changed() is emitted, so its slots see the new value.
        publish();
        m_status = Status::Value;
        m_error.clear();
        Q_EMIT changed();
    }
    // A slot of changed() may have called refresh() and started a run already; m_running is then
    // true and no second one starts.
    if (!m_running && (m_rerun || generation != m_generation))
        start();
}

void LiveQueryBase::finishError(quint64 generation, const QString &error)
{
    m_running = false;
    if (generation == m_generation) {
        m_status = Status::Error;
        m_error = error;
        Q_EMIT changed();
    }
    if (!m_running && (m_rerun || generation != m_generation))
        start();
}

} // namespace warmika
