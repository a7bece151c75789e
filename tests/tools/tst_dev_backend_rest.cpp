// The dev backend's /rest/v1 over a real PostgreSQL with the migrations: the
// dialect the program speaks, the errors as the hosted REST layer words them,
// one transaction per request, names from the URL that never change the SQL,
// and the faults the sync must survive (a reply lost after the commit, the
// server killed in the middle of a request).

#include "support/pg_cluster.h"
#include "tools/dev_backend_process.h"
#include "tools/http_call.h"

#include "core/ids.h"
#include "pg_connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace Qt::StringLiterals;
using warmika::devbackend::PgConnection;
using warmika::devbackend::PgTransaction;
using warmika::test::DevBackendProcess;
using warmika::test::HttpResult;
using warmika::test::PgCluster;

namespace {

// Columns not listed are left to the table. The cost price is half the selling price in whole
// numbers: 4000 gives 2000, and a price of 1 gives 0.
QJsonObject product(const QString &id, const QString &name, qint64 price)
{
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"cost_price"_s, price / 2},
            {u"sell_price"_s, price},
            {u"created_at"_s, 1700000000},
            {u"updated_at"_s, 1700000000}};
}

// The amounts agree with each other: nothing is taken off or added, so subtotal, total and paid
// are equal and the change is zero. The invoice number is taken from the start of the id, so new
// ids give different numbers.
QJsonObject sale(const QString &id, qint64 total)
{
    return {{u"id"_s, id},
            {u"invoice_no"_s, QString(u"INV-"_s + id.left(8))},
            {u"subtotal"_s, total},
            {u"discount"_s, 0},
            {u"tax"_s, 0},
            {u"rounding"_s, 0},
            {u"total"_s, total},
            {u"paid"_s, total},
            {u"change"_s, 0},
            {u"payment_method"_s, u"cash"_s},
            {u"status"_s, u"completed"_s},
            {u"created_at"_s, 1700000000},
            {u"updated_at"_s, 1700000000},
            {u"device_id"_s, u"till-1"_s}};
}

QByteArray compact(const QJsonArray &rows)
{
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

// Values for the Prefer header. Both ask for no rows in the reply; they differ in whether a row
// whose key is already stored gets updated or left alone.
const QByteArray kMergeMinimal = "resolution=merge-duplicates,return=minimal";
const QByteArray kIgnoreMinimal = "resolution=ignore-duplicates,return=minimal";

// Token and id stay empty until signIn() fills them from the server's reply.
struct Account
{
    QString email;
    QString token;
    QString id;
};

} // namespace

// The tests share one database and one backend and run in the order written, and rows stay after
// the test that made them. A new test should therefore use new ids and ask for its rows by id. Two
// tests need more: the first one counts on shops A and B having no products yet, and
// filtersOrdersAndPages() on shop C being left to it.
class TestDevBackendRest : public QObject
{
    Q_OBJECT

private:
    DevBackendProcess m_backend;
    QNetworkAccessManager m_network;
    // Kept for the tests that open a connection or a second backend of their own on the same
    // database.
    QString m_databaseUrl;
    // Kept so that the backend can be started again with the same options after it was killed.
    QStringList m_args;
    // A direct connection that does not pass through the backend, used to see what is really
    // stored. It is a pointer because the address is not known until initTestCase() has made the
    // database.
    std::unique_ptr<PgConnection> m_admin;
    Account m_a{u"pemilik.a@warmika.test"_s, {}, {}};
    Account m_b{u"pemilik.b@warmika.test"_s, {}, {}};
    Account m_c{u"pemilik.c@warmika.test"_s, {}, {}};

    // A request as the program sends it: the public key, and the account's
    // token when one is given (the public key's otherwise).
    HttpResult rest(const DevBackendProcess &backend, const QByteArray &method,
                    const QString &pathAndQuery, const Account *who, const QByteArray &body = {},
                    const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        QNetworkRequest request(QUrl(backend.url() + u"/rest/v1/"_s + pathAndQuery));
        request.setRawHeader("apikey", backend.anonKey().toLatin1());
        // Without an account the public key doubles as the bearer token, and the request counts as
        // anonymous.
        request.setRawHeader("Authorization",
                             "Bearer " + (who ? who->token : backend.anonKey()).toLatin1());
        if (!body.isEmpty())
            request.setRawHeader("Content-Type", "application/json;charset=UTF-8");
        // Set last, so that a caller can replace the Authorization header, as the test with a
        // broken token does.
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        return warmika::test::httpCall(m_network, request, method, body);
    }

    HttpResult rest(const QByteArray &method, const QString &pathAndQuery, const Account *who,
                    const QByteArray &body = {},
                    const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return rest(m_backend, method, pathAndQuery, who, body, headers);
    }

    // Sends the rows as one batch and so as one transaction. `onConflict` names the column or
    // columns that decide whether a row is already there, such as "id" or "shop_id,key".
    HttpResult push(const QString &table, const QString &onConflict, const QJsonArray &rows,
                    const Account &who, const QByteArray &prefer = kMergeMinimal)
    {
        return rest("POST", table + u"?on_conflict="_s + onConflict, &who, compact(rows),
                    {{"Prefer", prefer}});
    }

    // Rows of the table as the owner of the project sees them, past row-level
    // security.
    int storedCount(const QString &table, const QString &id)
    {
        // A table name cannot be a bound parameter, so it is put into the text; the callers pass
        // fixed names. The id is bound as $1. The result is 0 or 1 for one row pushed any number
        // of times.
        return m_admin
            ->exec(u"SELECT count(*) FROM public.%1 WHERE id = $1"_s.arg(table), {id.toUtf8()})
            .text(0, 0)
            .toInt();
    }

    // The token is good for the backend it came from, so faultsNeedTheirOption() signs in its
    // account at its own server. On a refusal token and id end up empty and the result is false.
    bool signIn(const DevBackendProcess &backend, Account &account)
    {
        QNetworkRequest request(QUrl(backend.url() + u"/auth/v1/token?grant_type=password"_s));
        request.setRawHeader("apikey", backend.anonKey().toLatin1());
        request.setRawHeader("Content-Type", "application/json");
        const HttpResult result =
            warmika::test::httpCall(m_network, request, "POST",
                                    QJsonDocument(QJsonObject{{u"email"_s, account.email},
                                                              {u"password"_s, u"rahasia123"_s}})
                                        .toJson());
        account.token = result.object().value(u"access_token"_s).toString();
        account.id = result.object().value(u"user"_s).toObject().value(u"id"_s).toString();
        return result.status == 200 && !account.token.isEmpty();
    }

private Q_SLOTS:
    // The order is fixed: database, backend, admin connection, sign-ins. The tables come from the
    // backend's migrations, and the accounts from its command line.
    void initTestCase()
    {
        PgCluster &cluster = PgCluster::shared();
        QVERIFY2(cluster.isRunning(), qPrintable(cluster.errorText()));
        // A bare database: the backend gives it what it needs at start.
        m_databaseUrl = cluster.createDatabase();
        QVERIFY2(!m_databaseUrl.isEmpty(), qPrintable(cluster.errorText()));
        m_args = QStringList{u"--postgres"_s,     m_databaseUrl,         u"--apply-migrations"_s,
                             u"--allow-faults"_s, u"--latest-version"_s, u"2.1.0"_s};
        // The option is repeated, once for each shop; the password has to match the one in
        // signIn().
        for (const Account *account : {&m_a, &m_b, &m_c})
            m_args << u"--demo-account"_s << account->email + u":rahasia123"_s;
        QVERIFY2(m_backend.start(m_args), qPrintable(m_backend.errorText()));
        // Just the first migration is named, so adding more does not break this check.
        // killedInTheMiddleOfARequest() later expects "none" over the same database.
        QVERIFY(m_backend.log().contains(u"migrations applied now: 0001_app_config.sql"_s));
        m_admin = std::make_unique<PgConnection>(m_databaseUrl);
        for (Account *account : {&m_a, &m_b, &m_c})
            QVERIFY(signIn(m_backend, *account));
    }

    // What a till does: a batch pushed, then read back page by page from a
    // position; the rows carry the account's shop and their positions.
    void aBatchPushedIsPulledBackInPositionOrder()
    {
        // The order of these rows matters: the positions given on storing have to follow it, and
        // the names are compared in the same order below.
        const QJsonArray rows{product(warmika::newId(), u"Teh"_s, 4000),
                              product(warmika::newId(), u"Kopi"_s, 5000),
                              product(warmika::newId(), u"Gula"_s, 16000)};
        const HttpResult pushed = push(u"products"_s, u"id"_s, rows, m_a);
        QCOMPARE(pushed.status, 201);
        QCOMPARE(pushed.body, QByteArray());
        // No rows are returned with return=minimal, so the range is empty too.
        QCOMPARE(pushed.header("Content-Range"), QByteArray("*/*"));

        QList<QString> names;
        qint64 last = 0;
        // Reads as a till does, with the last position seen as the next starting point. The first
        // page asks for positions above 0 and gets Teh and Kopi, "0-1/3"; the second asks above
        // Kopi's position and gets Gula, "0-0/1". The total counts the rows that match the filter,
        // not the whole table.
        for (int page = 0; page < 2; ++page) {
            const HttpResult pulled =
                rest("GET",
                     u"products?select=*&server_seq=gt.%1&order=server_seq.asc&limit=2"_s.arg(last),
                     &m_a, {}, {{"Prefer", "count=exact"}});
            QCOMPARE(pulled.status, 200);
            const QJsonArray got = pulled.array();
            QCOMPARE(got.size(), page == 0 ? 2 : 1);
            QCOMPARE(pulled.header("Content-Range"),
                     page == 0 ? QByteArray("0-1/3") : QByteArray("0-0/1"));
            for (const QJsonValue &row : got) {
                QCOMPARE(row[u"shop_id"_s].toString(), m_a.id);
                // Positions have to rise strictly, or a reader that continues with "greater than
                // the last" would miss a row or read one twice.
                QVERIFY(row[u"server_seq"_s].toInteger() > last);
                last = row[u"server_seq"_s].toInteger();
                names.append(row[u"name"_s].toString());
            }
        }
        // The extra brackets keep the commas inside the braces from being taken as separate
        // arguments of the macro.
        QCOMPARE(names, (QList<QString>{u"Teh"_s, u"Kopi"_s, u"Gula"_s}));
        // Shop B has pushed nothing so far, so a row here would be one of shop A's.
        QCOMPARE(rest("GET", u"products?select=id"_s, &m_b).array(), QJsonArray());
        // An empty batch writes nothing and is no error.
        QCOMPARE(push(u"products"_s, u"id"_s, {}, m_a).status, 201);
    }

    // The filters, orders and pages the program and the official client send.
    void filtersOrdersAndPages_data()
    {
        // The expected names are worked out from the four products that the test function stores:
        // Teh 4000, Kopi 5000, "Gula, 1 kg" 16000 and Air mineral 3000, the last with neither sku
        // nor discount price.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        const QString base = u"products?select=name&"_s;
        QTest::newRow("eq") << base + u"sell_price=eq.5000"_s << QStringList{u"Kopi"_s};
        QTest::newRow("neq and order") << base + u"sell_price=neq.5000&order=name.asc"_s
                                       << QStringList{u"Air mineral"_s, u"Gula, 1 kg"_s, u"Teh"_s};
        // Two filters on one column both apply: 3000 is not above 3000 and drops out, while 16000
        // is still allowed by lte.
        QTest::newRow("gt gte lt lte")
            << base + u"sell_price=gt.3000&sell_price=lte.16000&order=sell_price.desc"_s
            << QStringList{u"Gula, 1 kg"_s, u"Kopi"_s, u"Teh"_s};
        QTest::newRow("gte lt") << base + u"sell_price=gte.4000&sell_price=lt.5000"_s
                                << QStringList{u"Teh"_s};
        // One of the names contains a comma, so it is quoted; without quotes it would read as two
        // values.
        QTest::newRow("in with a quoted value")
            << base + u"name=in.(Teh,%22Gula, 1 kg%22)&order=name"_s
            << QStringList{u"Gula, 1 kg"_s, u"Teh"_s};
        QTest::newRow("empty in") << base + u"name=in.()"_s << QStringList{};
        QTest::newRow("is null") << base + u"sku=is.null"_s << QStringList{u"Air mineral"_s};
        QTest::newRow("not is null and order") << base + u"sku=not.is.null&order=sku.desc"_s
                                               << QStringList{u"Teh"_s, u"Kopi"_s, u"Gula, 1 kg"_s};
        // The discount prices are 15000, 4500 and 3800, and Air mineral has none. Here the missing
        // one leads and the rest go down; in the next row the rest go up and the missing one ends
        // the list.
        QTest::newRow("nulls first")
            << base + u"order=discount_price.desc.nullsfirst,name.asc"_s
            << QStringList{u"Air mineral"_s, u"Gula, 1 kg"_s, u"Kopi"_s, u"Teh"_s};
        QTest::newRow("nulls last")
            << base + u"order=discount_price.asc.nullslast,name.asc"_s
            << QStringList{u"Teh"_s, u"Kopi"_s, u"Gula, 1 kg"_s, u"Air mineral"_s};
        // By name the order is Air mineral, Gula, Kopi, Teh. Skipping one and taking two leaves
        // Gula and Kopi.
        QTest::newRow("limit and offset") << base + u"order=name.asc&limit=2&offset=1"_s
                                          << QStringList{u"Gula, 1 kg"_s, u"Kopi"_s};
        // The unit is stored as "per pak" and the sku as "T+1", so both readings of a plus have to
        // be right for Teh to be found.
        QTest::newRow("a plus is a space, %2B a plus")
            << base + u"unit=eq.per+pak&sku=eq.T%2B1"_s << QStringList{u"Teh"_s};
        QTest::newRow("percent-encoded throughout")
            << u"products?select=name&name=eq.Gula%2C%201%20kg"_s << QStringList{u"Gula, 1 kg"_s};
        // The value itself holds dots, so just the operator may be split off. Air mineral is
        // missing from the result because in SQL a comparison with null is not true, even when
        // negated.
        QTest::newRow("not eq on a value with dots")
            << base + u"sku=not.eq.G.1.kg&order=name"_s << QStringList{u"Kopi"_s, u"Teh"_s};
    }

    // The data rows share one stock: the first to run finds the shop empty and stores the
    // products, the later ones find them there. A single row can therefore also be run on its own.
    void filtersOrdersAndPages()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        // Shop C holds only these four products.
        if (rest("GET", u"products?select=id"_s, &m_c).array().isEmpty()) {
            QJsonObject teh = product(u"c-teh"_s, u"Teh"_s, 4000);
            teh.insert(u"sku"_s, u"T+1"_s);
            teh.insert(u"unit"_s, u"per pak"_s);
            teh.insert(u"discount_price"_s, 3800);
            QJsonObject kopi = product(u"c-kopi"_s, u"Kopi"_s, 5000);
            kopi.insert(u"sku"_s, u"K-1"_s);
            kopi.insert(u"unit"_s, u"pcs"_s);
            kopi.insert(u"discount_price"_s, 4500);
            QJsonObject gula = product(u"c-gula"_s, u"Gula, 1 kg"_s, 16000);
            gula.insert(u"sku"_s, u"G.1.kg"_s);
            gula.insert(u"unit"_s, u"pcs"_s);
            gula.insert(u"discount_price"_s, 15000);
            QJsonObject air = product(u"c-air"_s, u"Air mineral"_s, 3000);
            // The nulls are written out because the objects of a batch must have the same keys.
            // Leaving sku out of this one alone would get the batch refused with PGRST102.
            air.insert(u"sku"_s, QJsonValue::Null);
            air.insert(u"unit"_s, u"pcs"_s);
            air.insert(u"discount_price"_s, QJsonValue::Null);
            QCOMPARE(push(u"products"_s, u"id"_s, {teh, kopi, gula, air}, m_c).status, 201);
        }
        const HttpResult result = rest("GET", query, &m_c);
        // Compared inside QVERIFY2 so that a failure prints the server's error body.
        QVERIFY2(result.status == 200, result.body.constData());
        QStringList got;
        for (const QJsonValue &row : result.array())
            got.append(row[u"name"_s].toString());
        // The order counts here, as sorting is part of what is tested.
        QCOMPARE(got, names);
    }

    // "label:name" returns the column under another name, and a quoted column name comes back
    // without its quotes. The filter on the id is needed because shop A has other products by now.
    void selectNamesAndRenamesColumns()
    {
        const QString id = warmika::newId();
        QCOMPARE(push(u"products"_s, u"id"_s, {product(id, u"Roti"_s, 7000)}, m_a).status, 201);
        const HttpResult result =
            rest("GET", u"products?select=label:name,\"sell_price\"&id=eq."_s + id, &m_a);
        QCOMPARE(result.status, 200);
        QCOMPARE(result.array(),
                 (QJsonArray{QJsonObject{{u"label"_s, u"Roti"_s}, {u"sell_price"_s, 7000}}}));
    }

    // A row pushed again: ignored or merged, as the till asks, and answered
    // with the rows when it asks for them.
    void upsertsIgnoreOrMergeDuplicates_data()
    {
        // "changed" tells whether the second push is expected to alter the stored row.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("resolution");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("changed");
        QTest::newRow("record, merged")
            << u"products"_s << QByteArray("merge-duplicates") << 201 << true;
        QTest::newRow("record, ignored")
            << u"products"_s << QByteArray("ignore-duplicates") << 201 << false;
        QTest::newRow("sale, ignored")
            << u"transactions"_s << QByteArray("ignore-duplicates") << 201 << false;
        // A sale is never changed: merging asks for an update it may not make.
        QTest::newRow("sale, merged")
            << u"transactions"_s << QByteArray("merge-duplicates") << 403 << false;
    }

    // Pushes one id twice with a single amount changed from 10000 to 12000, then compares the
    // reply, the stored row and its position.
    void upsertsIgnoreOrMergeDuplicates()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, resolution);
        QFETCH(int, status);
        QFETCH(bool, changed);
        const QString id = warmika::newId();
        const bool isSale = table == u"transactions"_s;
        const QJsonObject first = isSale ? sale(id, 10000) : product(id, u"Susu"_s, 10000);
        QJsonObject second = first;
        second.insert(isSale ? u"total"_s : u"sell_price"_s, 12000);

        // The full rows are asked for, although the till's usual pushes do not, because the first
        // position is needed for the comparison at the end.
        const HttpResult created = push(table, u"id"_s, {first}, m_a,
                                        "resolution=ignore-duplicates,return=representation");
        QCOMPARE(created.status, 201);
        QCOMPARE(created.array().size(), 1);
        const qint64 firstPosition = created.array()[0][u"server_seq"_s].toInteger();
        QCOMPARE(created.header("Preference-Applied"),
                 QByteArray("resolution=ignore-duplicates, return=representation"));

        const HttpResult again = push(table, u"id"_s, {second}, m_a,
                                      "resolution=" + resolution + ",return=representation");
        QCOMPARE(again.status, status);
        if (status == 403)
            QCOMPARE(again.object().value(u"code"_s).toString(), u"42501"_s);
        // A row that was ignored is not in the reply, and the 403 has an error object as its body,
        // which array() reads as empty. Both give 0.
        QCOMPARE(again.array().size(), changed ? 1 : 0);

        const QJsonObject stored =
            rest("GET", table + u"?select=*&id=eq."_s + id, &m_a).array()[0].toObject();
        QCOMPARE(stored.value(isSale ? u"total"_s : u"sell_price"_s).toInteger(),
                 changed ? 12000 : 10000);
        // A merged row moves to a higher position, so a till that has already read past the old
        // one gets it again. An ignored or refused push must leave the position alone, or tills
        // would read an unchanged row again.
        QCOMPARE(stored.value(u"server_seq"_s).toInteger() > firstPosition, changed);
        QCOMPARE(storedCount(table, id), 1);
    }

    // Settings are keyed by the shop and the key; a single object is a batch of one.
    void shopSettingsUpsertOnTheirKey()
    {
        // The object has no shop_id although on_conflict names it below; the account that sends it
        // decides the shop.
        const auto setting = [](const QString &value) {
            return QJsonObject{
                {u"key"_s, u"store_name"_s}, {u"value"_s, value}, {u"updated_at"_s, 1700000000}};
        };
        for (const Account *who : {&m_a, &m_b}) {
            // The body is a bare object and not an array, so push() cannot be used here.
            const HttpResult result =
                rest("POST", u"shop_settings?on_conflict=shop_id,key"_s, who,
                     QJsonDocument(setting(u"Toko "_s + who->email.left(9))).toJson(),
                     {{"Prefer", kMergeMinimal}});
            QCOMPARE(result.status, 201);
        }
        // The same key again for shop A: one row has to remain, with the new value. Shop B has a
        // row under the same key name, which must keep the value from the loop, "Toko pemilik.b".
        QCOMPARE(push(u"shop_settings"_s, u"shop_id,key"_s, {setting(u"Toko Baru"_s)}, m_a).status,
                 201);
        const QJsonArray a = rest("GET", u"shop_settings?select=key,value"_s, &m_a).array();
        const QJsonArray b = rest("GET", u"shop_settings?select=key,value"_s, &m_b).array();
        QCOMPARE(a, (QJsonArray{
                        QJsonObject{{u"key"_s, u"store_name"_s}, {u"value"_s, u"Toko Baru"_s}}}));
        QCOMPARE(b, (QJsonArray{QJsonObject{{u"key"_s, u"store_name"_s},
                                            {u"value"_s, u"Toko pemilik.b"_s}}}));
    }

    // A batch is one transaction: one bad row and nothing of it is stored.
    void aBatchWithABadRowStoresNothing()
    {
        const QString good = warmika::newId();
        const QString alsoGood = warmika::newId();
        // 0 and 1 are accepted for this column, while 7 breaks a check constraint, which
        // PostgreSQL reports as 23514.
        const auto withVariants = [](QJsonObject row, int hasVariants) {
            row.insert(u"has_variants"_s, hasVariants);
            return row;
        };
        // The bad row stands between two good ones. If rows were stored one by one, the first
        // would be there; if bad rows were skipped, the third would be.
        const HttpResult result =
            push(u"products"_s, u"id"_s,
                 {withVariants(product(good, u"Baik"_s, 1000), 0),
                  withVariants(product(warmika::newId(), u"Rusak"_s, 1000), 7),
                  withVariants(product(alsoGood, u"Baik juga"_s, 1000), 1)},
                 m_a);
        QCOMPARE(result.status, 400);
        QCOMPARE(result.object().value(u"code"_s).toString(), u"23514"_s);
        // Counted over the admin connection, so a stored row could not be hidden by row-level
        // security.
        QCOMPARE(storedCount(u"products"_s, good), 0);
        QCOMPARE(storedCount(u"products"_s, alsoGood), 0);
    }

    // Refusals in the hosted REST layer's words: its error body, its codes and
    // its statuses.
    void refusalsAsTheHostedLayerWordsThem_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("who"); // a, b, anon
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");

        // The rows that use this product are all refused, so its fixed id does not get stored and
        // may be sent again.
        const QByteArray oneProduct = compact({product(u"r-1"_s, u"Teh"_s, 4000)});
        // Two kinds of code appear in the table: those that begin with PGRST come from the REST
        // layer, the five-character ones are PostgreSQL's own.
        QTest::newRow("unknown table") << QByteArray("GET") << u"bogus?select=*"_s << QByteArray()
                                       << u"a"_s << 404 << u"PGRST205"_s;
        QTest::newRow("unknown column in select")
            << QByteArray("GET") << u"products?select=id,secret"_s << QByteArray() << u"a"_s << 400
            << u"42703"_s;
        QTest::newRow("unknown filter column") << QByteArray("GET") << u"products?secret=eq.1"_s
                                               << QByteArray() << u"a"_s << 400 << u"42703"_s;
        QTest::newRow("unknown operator") << QByteArray("GET") << u"products?name=like.T*"_s
                                          << QByteArray() << u"a"_s << 400 << u"PGRST100"_s;
        QTest::newRow("bad limit") << QByteArray("GET") << u"products?limit=-1"_s << QByteArray()
                                   << u"a"_s << 400 << u"PGRST100"_s;
        QTest::newRow("embedded table") << QByteArray("GET") << u"products?select=*,categories(*)"_s
                                        << QByteArray() << u"a"_s << 400 << u"PGRST100"_s;
        QTest::newRow("not a number") << QByteArray("GET") << u"products?sell_price=gt.abc"_s
                                      << QByteArray() << u"a"_s << 400 << u"22P02"_s;
        QTest::newRow("invalid json") << QByteArray("POST") << u"products"_s << QByteArray("[{")
                                      << u"a"_s << 400 << u"PGRST102"_s;
        // The second object lacks the name. The batch is refused as a whole for its form, and a
        // null is not filled in.
        QTest::newRow("objects with other keys")
            << QByteArray("POST") << u"products"_s
            << QByteArray(R"([{"id":"k1","name":"a"},{"id":"k2"}])") << u"a"_s << 400
            << u"PGRST102"_s;
        QTest::newRow("unknown key")
            << QByteArray("POST") << u"products"_s << QByteArray(R"({"id":"k3","colour":"red"})")
            << u"a"_s << 400 << u"PGRST204"_s;
        // The keys are known and the JSON is valid, so this one gets as far as the table, where a
        // column without a value is refused as null.
        QTest::newRow("missing required column")
            << QByteArray("POST") << u"products"_s << QByteArray(R"({"id":"k4","name":"a"})")
            << u"a"_s << 400 << u"23502"_s;
        // 1.5 must not be rounded to a whole number of points.
        QTest::newRow("fraction for a whole number")
            << QByteArray("POST") << u"customers"_s
            << QByteArray(
                   R"({"id":"k5","name":"Bu Ani","points":1.5,"created_at":1,"updated_at":1})")
            << u"a"_s << 400 << u"22P02"_s;
        QTest::newRow("unknown on_conflict column")
            << QByteArray("POST") << u"products?on_conflict=secret"_s << oneProduct << u"a"_s << 400
            << u"42703"_s;
        // The column exists, unlike the one in the row above, but no unique key covers it, so
        // PostgreSQL cannot tell what a duplicate would be.
        QTest::newRow("on_conflict without a key")
            << QByteArray("POST") << u"products?on_conflict=name"_s << oneProduct << u"a"_s << 400
            << u"42P10"_s;
        // The code is the one a signed-in account gets with a 403. An anonymous request gets 401,
        // since signing in could help.
        QTest::newRow("anon reads a shop's table")
            << QByteArray("GET") << u"products?select=*"_s << QByteArray() << u"anon"_s << 401
            << u"42501"_s;
        QTest::newRow("anon writes")
            << QByteArray("POST") << u"products"_s << oneProduct << u"anon"_s << 401 << u"42501"_s;
    }

    void refusalsAsTheHostedLayerWordsThem()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, who);
        QFETCH(int, status);
        QFETCH(QString, code);
        // A null account makes rest() send the public key as the bearer token.
        const Account *account = who == u"a"_s ? &m_a : who == u"b"_s ? &m_b : nullptr;
        const HttpResult result =
            rest(method, path, account, body,
                 method == "POST" ? QList<QPair<QByteArray, QByteArray>>{{"Prefer", kMergeMinimal}}
                                  : QList<QPair<QByteArray, QByteArray>>{});
        QVERIFY2(result.status == status, result.body.constData());
        const QJsonObject error = result.object();
        QCOMPARE(error.value(u"code"_s).toString(), code);
        // The text itself is not compared, but it has to be there. "details" and "hint" must be
        // present as keys even when they hold nothing.
        QVERIFY(error.value(u"message"_s).isString());
        QVERIFY(error.contains(u"details"_s) && error.contains(u"hint"_s));
        QVERIFY(result.header("Content-Type").startsWith("application/json"));
        if (status == 401)
            QCOMPARE(result.header("WWW-Authenticate"), QByteArray("Bearer"));
    }

    // The gateway's checks and the methods this layer does not serve.
    void keysTokensAndMethodsAreChecked()
    {
        // Built by hand, because rest() sends the public key each time.
        QNetworkRequest noKey(QUrl(m_backend.url() + u"/rest/v1/products?select=*"_s));
        QCOMPARE(warmika::test::httpCall(m_network, noKey, "GET").status, 401);

        // The apikey is valid and just the bearer token is broken, so the request passes the first
        // check and fails at the second.
        QCOMPARE(rest("GET", u"products?select=*"_s, nullptr, {},
                      {{"Authorization", "Bearer abc.def.ghi"}})
                     .object()
                     .value(u"code"_s)
                     .toString(),
                 u"PGRST301"_s);
        // The reply must be the layer's own JSON error with its code and not a bare 405.
        const HttpResult patch = rest("PATCH", u"products?id=eq.x"_s, &m_a, "{\"name\":\"y\"}");
        QCOMPARE(patch.status, 405);
        QCOMPARE(patch.object().value(u"code"_s).toString(), u"PGRST117"_s);
    }

    // Another shop's id is refused whichever way it is pushed, and the row
    // stays its owner's.
    void anotherShopsIdIsRefused_data()
    {
        QTest::addColumn<QByteArray>("prefer");
        QTest::newRow("merge") << kMergeMinimal;
        QTest::newRow("ignore") << kIgnoreMinimal;
    }

    // The id belongs to shop A before shop B tries it, with another name and price.
    void anotherShopsIdIsRefused()
    {
        QFETCH(QByteArray, prefer);
        const QString id = warmika::newId();
        QCOMPARE(push(u"products"_s, u"id"_s, {product(id, u"Milik A"_s, 1000)}, m_a).status, 201);
        const HttpResult taken =
            push(u"products"_s, u"id"_s, {product(id, u"Milik B"_s, 1)}, m_b, prefer);
        // Refused even when duplicates are to be ignored. A 201 there would tell shop B that its
        // row is stored when it is not.
        QCOMPARE(taken.status, 403);
        QCOMPARE(taken.object().value(u"code"_s).toString(), u"42501"_s);
        // Read as shop A, which shows that the row still belongs to it and also that its name was
        // not overwritten.
        const QJsonArray rows = rest("GET", u"products?select=name&id=eq."_s + id, &m_a).array();
        QCOMPARE(rows, (QJsonArray{QJsonObject{{u"name"_s, u"Milik A"_s}}}));
    }

    // Table and column names come from the URL; none of these may do more than
    // fail, and the data stays.
    void namesFromTheUrlNeverChangeTheSql_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // Percent-encoded so that it reaches the server as one piece; decoded it ends the
        // statement, drops the table and comments out the rest.
        const QString dropIt = u"%3Bdrop%20table%20products%3B--"_s;
        QTest::newRow("table") << QByteArray("GET") << u"products"_s + dropIt + u"?select=*"_s
                               << 404;
        QTest::newRow("quoted table") << QByteArray("GET") << u"products%22?select=*"_s << 404;
        // A zero byte could end a C string early, leaving "products", a table that exists. The 404
        // shows that the whole name was compared.
        QTest::newRow("zero byte in the table")
            << QByteArray("GET") << u"products%00%22?select=*"_s << 404;
        QTest::newRow("zero byte in a value")
            << QByteArray("GET") << u"products?select=id&name=eq.Tetap%00x"_s << 400;
        QTest::newRow("select") << QByteArray("GET") << u"products?select=id"_s + dropIt << 400;
        QTest::newRow("alias") << QByteArray("GET")
                               << u"products?select=x%22%20from%20products--:id"_s << 400;
        QTest::newRow("filter column")
            << QByteArray("GET") << u"products?id"_s + dropIt + u"=eq.1"_s << 400;
        QTest::newRow("order") << QByteArray("GET") << u"products?order=id"_s + dropIt << 400;
        // In a value, quotes and SQL words are ordinary text. The query is valid, so the answer is
        // 200, and no product has such a name. The next row does the same inside a list.
        QTest::newRow("filter value")
            << QByteArray("GET") << u"products?select=id&name=eq.x%27%20or%20%271%27=%271"_s << 200;
        QTest::newRow("in value") << QByteArray("GET")
                                  << u"products?select=id&id=in.(%22a%27)%20or%20(%27%22)"_s << 200;
        QTest::newRow("on_conflict")
            << QByteArray("POST") << u"products?on_conflict=id)%20do%20nothing%3B--"_s << 400;
        QTest::newRow("columns") << QByteArray("POST")
                                 << u"products?columns=id,%22name%22)%3Bdrop"_s << 400;
    }

    // Each row adds a product first and looks for it at the end, so a statement that got through
    // and dropped or emptied the table would be noticed.
    void namesFromTheUrlNeverChangeTheSql()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        const QString kept = warmika::newId();
        QCOMPARE(push(u"products"_s, u"id"_s, {product(kept, u"Tetap"_s, 1000)}, m_a).status, 201);
        const QByteArray body =
            method == "POST" ? compact({product(warmika::newId(), u"x"_s, 1)}) : "";
        const HttpResult result = rest(method, path, &m_a, body, {{"Prefer", kMergeMinimal}});
        QVERIFY2(result.status == status, result.body.constData());
        // An empty result matters as much as the status: had the "or" in the value been run as
        // SQL, all of the shop's products would have come back.
        if (status == 200)
            QCOMPARE(result.array(), QJsonArray());
        QCOMPARE(storedCount(u"products"_s, kept), 1);
    }

    // Sent without an account: the config is open to the anonymous role, which is refused for the
    // shops' tables. Two keys are asked for, but the backend was started with a version and no
    // download link, so one row comes back.
    void appConfigComesFromPostgres()
    {
        const HttpResult result = rest(
            "GET", u"app_config?select=key,value&key=in.(latest_version,latest_download_url)"_s,
            nullptr, {}, {{"Accept", "application/json"}});
        QCOMPARE(result.status, 200);
        QCOMPARE(result.array(), (QJsonArray{QJsonObject{{u"key"_s, u"latest_version"_s},
                                                         {u"value"_s, u"2.1.0"_s}}}));
        QCOMPARE(result.header("Content-Range"), QByteArray("0-0/*"));
        // Read past the backend, to show that the option was written to the table and is not just
        // added to the reply.
        QCOMPARE(m_admin
                     ->exec(u"SELECT value FROM public.app_config WHERE key = "
                            "'latest_version'"_s)
                     .text(0, 0),
                 u"2.1.0"_s);
    }

    // The rows are committed, the reply never arrives: the sync's retry must
    // find the rows there. Qt's network layer sends a request again by itself,
    // once, when a kept-alive connection ends without a reply; every such
    // delivery lands on the row already stored.
    void aReplyLostAfterTheCommit()
    {
        // Reused for reading the state with GET and for setting it with POST. No apikey is needed
        // for this path.
        QNetworkRequest faults(QUrl(m_backend.url() + u"/dev/faults"_s));
        faults.setRawHeader("Content-Type", "application/json");
        const auto dropped = [&] {
            return warmika::test::httpCall(m_network, faults, "GET")
                .object()
                .value(u"dropped_replies"_s)
                .toInt();
        };
        // The counter runs on over the life of the server, so the checks compare with a value
        // taken just before.
        const int droppedBefore = dropped();

        // The header drops the reply of every delivery of this one request.
        const QString byHeader = warmika::newId();
        const HttpResult lost =
            rest("POST", u"transactions?on_conflict=id"_s, &m_a, compact({sale(byHeader, 5000)}),
                 {{"Prefer", kIgnoreMinimal}, {"X-Dev-Fault", "drop-reply-after-commit"}});
        // Status 0 means that no HTTP reply came at all, unlike a refusal, which would have a
        // status of its own.
        QCOMPARE(lost.status, 0);
        QVERIFY(lost.error != QNetworkReply::NoError);
        // Not an exact number, since Qt may deliver the request once more and that reply is
        // dropped too.
        QVERIFY(dropped() > droppedBefore);
        QCOMPARE(storedCount(u"transactions"_s, byHeader), 1);
        // The sync's own retry makes no second row.
        QCOMPARE(
            push(u"transactions"_s, u"id"_s, {sale(byHeader, 5000)}, m_a, kIgnoreMinimal).status,
            201);
        QCOMPARE(storedCount(u"transactions"_s, byHeader), 1);

        // The same asked of the server, for requests a test cannot touch (a
        // till's): the next two committed writes lose their replies.
        QCOMPARE(warmika::test::httpCall(m_network, faults, "POST",
                                         R"({"drop_replies_after_commit": 2})")
                     .status,
                 200);
        // Taken after the count has been set, so that the difference below is made by the next
        // push alone.
        const int droppedThen = dropped();
        const QString first = warmika::newId();
        const QString second = warmika::newId();
        QCOMPARE(push(u"transactions"_s, u"id"_s, {sale(first, 1000)}, m_a, kIgnoreMinimal).status,
                 0);
        // One push uses up both drops: its first delivery and the one Qt sends again by itself.
        // That is why it still ends with status 0, and why the next push is answered normally.
        QCOMPARE(dropped(), droppedThen + 2);
        QCOMPARE(push(u"transactions"_s, u"id"_s, {sale(second, 1000)}, m_a, kIgnoreMinimal).status,
                 201);
        QCOMPARE(storedCount(u"transactions"_s, first), 1);
        QCOMPARE(storedCount(u"transactions"_s, second), 1);

        // A refused write commits nothing and keeps the planned drop for the
        // next commit.
        QCOMPARE(warmika::test::httpCall(m_network, faults, "POST",
                                         R"({"drop_replies_after_commit": 1})")
                     .status,
                 200);
        // The row has just an id, so the table refuses it. The 400 arrives, which shows that an
        // error reply is not dropped.
        QCOMPARE(push(u"transactions"_s, u"id"_s, {QJsonObject{{u"id"_s, warmika::newId()}}}, m_a,
                      kIgnoreMinimal)
                     .status,
                 400);
        // Clears the drop that is still planned. Without this the next write to this backend would
        // lose its reply, in whichever test it came.
        QCOMPARE(warmika::test::httpCall(m_network, faults, "POST",
                                         R"({"drop_replies_after_commit": 0})")
                     .object()
                     .value(u"drop_replies_after_commit"_s)
                     .toInt(),
                 0);
    }

    // Without --allow-faults a backend answers every request and has no
    // /dev/faults.
    void faultsNeedTheirOption()
    {
        // A second backend beside the shared one, over the same database but with a data folder of
        // its own. It needs no --apply-migrations, as the tables are already there. It has to be
        // gone when this test ends, because the next one counts the sessions of all dev backends.
        DevBackendProcess plain;
        Account d{u"pemilik.d@warmika.test"_s, {}, {}};
        QVERIFY2(plain.start({u"--postgres"_s, m_databaseUrl, u"--demo-account"_s,
                              d.email + u":rahasia123"_s}),
                 qPrintable(plain.errorText()));
        QVERIFY(signIn(plain, d));
        QCOMPARE(warmika::test::httpCall(
                     m_network, QNetworkRequest(QUrl(plain.url() + u"/dev/faults"_s)), "GET")
                     .status,
                 404);
        const QString id = warmika::newId();
        // The same header that loses the reply in aReplyLostAfterTheCommit(); here it has to be
        // without effect.
        const HttpResult answered =
            rest(plain, "POST", u"transactions?on_conflict=id"_s, &d, compact({sale(id, 100)}),
                 {{"Prefer", kIgnoreMinimal}, {"X-Dev-Fault", "drop-reply-after-commit"}});
        QCOMPARE(answered.status, 201);
        QCOMPARE(storedCount(u"transactions"_s, id), 1);
    }

    // Killed while a request waits in the database: its transaction rolls
    // back, and the backend started again takes the same request.
    void killedInTheMiddleOfARequest()
    {
        // Shop A's writers wait behind this transaction, which holds the shop's
        // position lock.
        PgConnection holder(m_databaseUrl);
        // Held in an optional so that the transaction can be ended at a chosen moment with
        // reset(). It is declared after the connection it uses and is therefore destroyed before
        // it if a check fails early.
        std::optional<PgTransaction> hold(std::in_place, holder);
        // Takes on the role and the claims of shop A, so the insert below counts as that shop's.
        // The "true" limits both settings to this transaction.
        holder.exec(u"SELECT set_config('role', 'authenticated', true), "
                    "set_config('request.jwt.claims', $1, true)"_s,
                    {QJsonDocument(QJsonObject{{u"sub"_s, m_a.id}, {u"role"_s, u"authenticated"_s}})
                         .toJson(QJsonDocument::Compact)});
        // Storing any row of the shop takes its position lock, which is kept until the transaction
        // ends. The table does not have to be the one the request writes to.
        holder.exec(u"INSERT INTO public.drawer_openings (id, opened_at, device_id) VALUES ($1, "
                    "1, 'till-1')"_s,
                    {warmika::newId().toUtf8()});

        const QString id = warmika::newId();
        QNetworkRequest request(QUrl(m_backend.url() + u"/rest/v1/transactions?on_conflict=id"_s));
        request.setRawHeader("apikey", m_backend.anonKey().toLatin1());
        request.setRawHeader("Authorization", "Bearer " + m_a.token.toLatin1());
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Prefer", kIgnoreMinimal);
        // Sent with post() and not httpCall(), which would wait here for a reply that cannot come
        // while the lock is held.
        QNetworkReply *pending = m_network.post(request, compact({sale(id, 2500)}));
        const auto waitingBackends = [&] {
            return m_admin
                ->exec(u"SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                       "'warmika-dev-backend' AND wait_event_type = 'Lock'"_s)
                .text(0, 0)
                .toInt();
        };
        // The request is known to be inside its transaction once the database shows one backend
        // session waiting for a lock. Killing before that could end it before it had reached the
        // database, and nothing would be tested. The waiting also runs the event loop, which sends
        // the request.
        QTRY_COMPARE_WITH_TIMEOUT(waitingBackends(), 1, 20000);

        // The lock is still held at this point. Released first, it would let the request go on and
        // perhaps commit before the kill.
        m_backend.kill();
        QTRY_VERIFY_WITH_TIMEOUT(pending->isFinished(), 10000);
        QVERIFY(pending->error() != QNetworkReply::NoError);
        pending->deleteLater();
        // Now the lock is free, so the abandoned session can go on from its wait and find its
        // client gone.
        hold.reset();
        // The server ends the session of the dead client and rolls it back.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_admin
                ->exec(u"SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                       "'warmika-dev-backend'"_s)
                .text(0, 0)
                .toInt(),
            0, 20000);
        // Checked after the sessions have ended, since before that the transaction could still be
        // open and a count of 0 would prove nothing.
        QCOMPARE(storedCount(u"transactions"_s, id), 0);

        // The folder is the same, so the signing secret is too, and the token shop A got at the
        // beginning still works without a new sign-in.
        QVERIFY2(m_backend.start(m_args, m_backend.dataDir()), qPrintable(m_backend.errorText()));
        QVERIFY(m_backend.log().contains(u"migrations applied now: none"_s));
        // The same id and amounts as the request that was cut off, as a till would send it again.
        // Its first attempt left nothing behind, so this one stores the row.
        QCOMPARE(push(u"transactions"_s, u"id"_s, {sale(id, 2500)}, m_a, kIgnoreMinimal).status,
                 201);
        QCOMPARE(storedCount(u"transactions"_s, id), 1);
    }
};

// No display is needed, as this runs under a QCoreApplication. The PostgreSQL cluster and the
// backend binary do have to be available, or initTestCase() fails and the tests are not run.
QTEST_GUILESS_MAIN(TestDevBackendRest)
#include "tst_dev_backend_rest.moc"
