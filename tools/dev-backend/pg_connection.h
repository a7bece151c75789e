#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

struct pg_conn;
struct pg_result;

namespace warmika::devbackend {

// A failure reported by PostgreSQL (or by libpq, with an empty SQLSTATE for a
// lost or refused connection), with the fields the REST layer hands on.
class PgError : public std::runtime_error
{
public:
    PgError(const QString &message, const QString &sqlState = {}, const QString &detail = {},
            const QString &hint = {});

    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    QString detail() const { return m_detail; }
    QString hint() const { return m_hint; }
    // The connection itself failed: the outcome of the statement is unknown.
    bool isConnectionFailure() const
    {
        return m_sqlState.isEmpty() || m_sqlState.startsWith(u"08");
    }

private:
    QString m_message;
    QString m_sqlState;
    QString m_detail;
    QString m_hint;
};

// The rows of one statement, as text; a NULL reads as nothing.
class PgResult
{
public:
    explicit PgResult(pg_result *result);
    ~PgResult();
    PgResult(PgResult &&other) noexcept;
    PgResult &operator=(PgResult &&other) noexcept;

    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    QByteArray bytes(int row, int column) const;
    QString text(int row, int column) const;
    std::optional<QString> optText(int row, int column) const;

private:
    pg_result *m_result = nullptr;
};

// One libpq connection. Values always travel as parameters ($1, $2, ...) with
// their types left to the server, as the REST layer binds them.
class PgConnection
{
public:
    using Params = QList<std::optional<QByteArray>>;

    // Connects with a libpq connection string or URI; throws PgError.
    explicit PgConnection(const QString &conninfo, const QString &applicationName = {});
    // Whether a server answers there and accepts connections, without logging in.
    static bool ping(const QString &conninfo);
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // One statement with parameters; throws PgError.
    PgResult exec(const QString &sql, const Params &params = {});
    // Several statements in one string (a migration file), without parameters.
    void execScript(const QString &sql);

    bool isBroken() const;
    // Connects again after the server went away; throws PgError when it cannot.
    void reconnect();
    // The server's process id serving this connection.
    int backendPid() const;

private:
    void open();

    QByteArray m_conninfo;
    QByteArray m_applicationName;
    pg_conn *m_conn = nullptr;
};

// BEGIN on construction, ROLLBACK unless commit() ran: a failed request leaves
// nothing behind.
class PgTransaction
{
public:
    enum class Mode { ReadWrite, ReadOnly };

    explicit PgTransaction(PgConnection &connection, Mode mode = Mode::ReadWrite);
    ~PgTransaction();
    PgTransaction(const PgTransaction &) = delete;
    PgTransaction &operator=(const PgTransaction &) = delete;

    void commit();

private:
    PgConnection &m_connection;
    bool m_open = true;
};

} // namespace warmika::devbackend
