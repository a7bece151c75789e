/*
 * Wraps libpq so that connections, results and transactions release themselves and failures arrive
 * as PgError. A statement goes out as UTF-8 text, its status is checked, and the raw result either
 * moves into a PgResult or supplies the fields of the exception. Transactions are plain BEGIN,
 * COMMIT and ROLLBACK statements sent through the same exec(), so the connection must outlive a
 * PgTransaction that refers to it.
 */
#include "pg_connection.h"

#include <libpq-fe.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace warmika::devbackend {

namespace {

QString field(const PGresult *result, int code)
{
    const char *value = PQresultErrorField(result, code);
    return value ? QString::fromUtf8(value) : QString();
}

[[noreturn]] void throwFromResult(const PGresult *result, pg_conn *conn)
{
    // Without a result, only the connection holds a message. The SQLSTATE then stays empty, which
    // isConnectionFailure() reads as a lost connection.
    if (!result)
        throw PgError(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    QString message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    throw PgError(message, field(result, PG_DIAG_SQLSTATE), field(result, PG_DIAG_MESSAGE_DETAIL),
                  field(result, PG_DIAG_MESSAGE_HINT));
}

// Server notices (a NOTICE from a migration, say) are not the tool's output.
void dropNotice(void *, const PGresult *) {}

} // namespace

PgError::PgError(const QString &message, const QString &sqlState, const QString &detail,
                 const QString &hint)
    : std::runtime_error(
          (sqlState.isEmpty() ? message : sqlState + u": "_s + message).toUtf8().toStdString())
    , m_message(message)
    , m_sqlState(sqlState)
    , m_detail(detail)
    , m_hint(hint)
{
}

PgResult::PgResult(pg_result *result)
    : m_result(result)
{
}

PgResult::~PgResult()
{
    if (m_result)
        PQclear(m_result);
}

// The source is left holding null, so its destructor clears nothing and the result is freed once.
PgResult::PgResult(PgResult &&other) noexcept
    : m_result(std::exchange(other.m_result, nullptr))
{
}

PgResult &PgResult::operator=(PgResult &&other) noexcept
{
    if (this != &other) {
        if (m_result)
            PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
    }
    return *this;
}

int PgResult::rows() const
{
    return m_result ? PQntuples(m_result) : 0;
}

int PgResult::columns() const
{
    return m_result ? PQnfields(m_result) : 0;
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

QByteArray PgResult::bytes(int row, int column) const
{
    // A NULL comes back as an empty value here; only isNull() tells it from an empty string.
    return QByteArray(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

QString PgResult::text(int row, int column) const
{
    return QString::fromUtf8(bytes(row, column));
}

std::optional<QString> PgResult::optText(int row, int column) const
{
    if (isNull(row, column))
        return std::nullopt;
    return text(row, column);
}

PgConnection::PgConnection(const QString &conninfo, const QString &applicationName)
    : m_conninfo(conninfo.toUtf8())
    , m_applicationName(applicationName.toUtf8())
{
    open();
}

bool PgConnection::ping(const QString &conninfo)
{
    // A server that is up but still rejecting connections, as during startup, counts as false.
    return PQping(conninfo.toUtf8().constData()) == PQPING_OK;
}

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

void PgConnection::open()
{
    // Keywords after the string win over what it says, so the name and the
    // encoding are ours.
    std::vector<const char *> keys{"dbname", "client_encoding"};
    std::vector<const char *> values{m_conninfo.constData(), "UTF8"};
    if (!m_applicationName.isEmpty()) {
        keys.push_back("application_name");
        values.push_back(m_applicationName.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // With expand_dbname set, the "dbname" value is parsed as a whole connection string or URI.
    // The null key pushed last ends the arrays.
    pg_conn *conn = PQconnectdbParams(keys.data(), values.data(), /*expand_dbname=*/1);
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish() frees it.
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw PgError(message);
    }
    PQsetNoticeReceiver(conn, dropNotice, nullptr);
    // The old connection is closed only once the new one works. After a failed reconnect m_conn
    // still points at the old one, so isBroken() can be asked again.
    if (m_conn)
        PQfinish(m_conn);
    m_conn = conn;
}

PgResult PgConnection::exec(const QString &sql, const Params &params)
{
    const QByteArray query = sql.toUtf8();
    std::vector<const char *> values;
    std::vector<int> lengths;
    values.reserve(params.size());
    lengths.reserve(params.size());
    for (const std::optional<QByteArray> &param : params) {
        // The pointers refer into params, which outlives the call. A null pointer sends SQL NULL;
        // text parameters end at their first zero byte, whatever the length says.
        values.push_back(param ? param->constData() : nullptr);
        lengths.push_back(param ? static_cast<int>(param->size()) : 0);
    }
    PGresult *result = PQexecParams(m_conn, query.constData(), static_cast<int>(params.size()),
                                    nullptr, values.data(), lengths.data(), nullptr, 0);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Takes ownership before the throw, so unwinding frees the result after its fields have
        // been copied.
        PgResult owned(result);
        throwFromResult(result, m_conn);
    }
    return PgResult(result);
}

void PgConnection::execScript(const QString &sql)
{
    const QByteArray script = sql.toUtf8();
    // PQexec() runs the whole string as one implicit transaction unless the script has its own
    // BEGIN or COMMIT, and stops at the first error.
    PGresult *result = PQexec(m_conn, script.constData());
    PgResult owned(result);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwFromResult(result, m_conn);
}

bool PgConnection::isBroken() const
{
    // PQstatus() gives the last known state and asks the server nothing, so a dropped connection
    // shows only after a statement has failed.
    return !m_conn || PQstatus(m_conn) != CONNECTION_OK;
}

void PgConnection::reconnect()
{
    open();
}

int PgConnection::backendPid() const
{
    return m_conn ? PQbackendPID(m_conn) : 0;
}

PgTransaction::PgTransaction(PgConnection &connection, Mode mode)
    : m_connection(connection)
{
    m_connection.exec(mode == Mode::ReadOnly ? u"BEGIN ISOLATION LEVEL READ COMMITTED READ ONLY"_s
                                             : u"BEGIN ISOLATION LEVEL READ COMMITTED"_s);
}

PgTransaction::~PgTransaction()
{
    if (!m_open || m_connection.isBroken())
        return;
    try {
        m_connection.exec(u"ROLLBACK"_s);
    } catch (const PgError &) {
        // The connection is gone; the server rolls the transaction back itself.
    }
}

void PgTransaction::commit()
{
    // Cleared before COMMIT is sent, so a COMMIT that throws is not followed by a ROLLBACK from
    // the destructor.
    m_open = false;
    m_connection.exec(u"COMMIT"_s);
}

} // namespace warmika::devbackend
