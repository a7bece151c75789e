#pragma once

#include "pg_connection.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace warmika::devbackend {

// One request to /rest/v1/<table>, as the gateway hands it on: the caller has
// checked the key and the token and says which role and claims it carries.
struct RestCall
{
    QByteArray method; // GET or POST
    QString table;
    QByteArray encodedQuery;
    QList<QByteArray> preferHeaders;
    QByteArray body;
    QString role; // "anon" or "authenticated"
    QByteArray claimsJson;
};

struct RestReply
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // A write whose transaction committed: losing this reply loses the answer,
    // not the rows.
    bool committedWrite = false;
};

// The REST layer over PostgreSQL, the way the hosted one works: every request
// is one transaction with the role switched to the token's and its claims set
// for that transaction, so the migrations' grants and row-level security
// decide what a request may read and write. Table and column names from the
// URL are looked up in the catalog and only the catalog's names reach the SQL;
// every value is a bound parameter.
class PgRestLayer
{
public:
    // Connects at once; throws PgError when the server cannot be reached.
    explicit PgRestLayer(const QString &conninfo);

    RestReply handle(const RestCall &call);

    // Sets (or, with an empty value, removes) the app_config rows the update
    // screen reads, as the connecting role.
    void setAppConfig(const QList<QPair<QString, std::optional<QString>>> &rows);

    PgConnection &connection() { return m_connection; }

private:
    RestReply run(const RestCall &call);

    PgConnection m_connection;
};

} // namespace warmika::devbackend
