// Tills of one shop sharing one ledger, on real processes: the real program
// (warmika-driver) on a data folder of its own per till, one dev backend over
// a real PostgreSQL, a TCP relay per till that cuts, stalls, loses replies
// after the commit and delivers requests twice, tills and the backend killed
// with SIGKILL in the middle of a push, and one till's clock a day ahead
// (faketime). Afterwards every file and the server hold the same ledger.
// See README.md for the long run.
#include "backend/backend_client.h"
#include "reliability/counter_script.h"
#include "reliability/driver_process.h"
#include "reliability/sale_invariants.h"
#include "reliability/shop_seed.h"
#include "support/await_future.h"
#include "support/pg_cluster.h"
#include "support/sync_till.h"
#include "support/tcp_relay.h"
#include "tools/dev_backend_process.h"

#include "pg_connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <csignal>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;
using warmika::devbackend::PgConnection;

namespace {

// Debian's libfaketime, as its faketime command loads it.
QString fakeTimeLibrary()
{
    // Tries each architecture folder in turn and takes the first hit, for instance
    // /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1. An empty result means not installed,
    // which initTestCase() turns into a failure before a till is started.
    for (const QFileInfo &arch :
         QDir(u"/usr/lib"_s).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString library = arch.filePath() + u"/faketime/libfaketime.so.1"_s;
        if (QFile::exists(library))
            return library;
    }
    return {};
}

// Both accounts are created by the backend with this one password. The stranger's account gets no
// data during the test, so the last check can expect empty tables for it.
const QString kPassword = u"rahasia123"_s;
const QString kOwner = u"pemilik@toko-ledger.test"_s;
const QString kStranger = u"lain@toko-lain.test"_s;

// Unset, non-numeric and negative values all give the fallback, while 0 is taken as given:
// WARMIKA_LEDGER_ROUNDS=0 runs no fault round at all.
int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

// The order here is the order of the rounds, since the loop casts round % kFaults straight to a
// Fault. A new enumerator is reached only if kFaults grows with it.
enum class Fault { Cut, Stall, DropReplies, Duplicates, KillTill, KillBackend };
constexpr int kFaults = 6;

QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::Cut:
        return u"cut"_s;
    case Fault::Stall:
        return u"stall"_s;
    case Fault::DropReplies:
        return u"reply lost after commit"_s;
    case Fault::Duplicates:
        return u"delivered twice"_s;
    case Fault::KillTill:
        return u"till killed mid-push"_s;
    case Fault::KillBackend:
        return u"backend killed mid-batch"_s;
    }
    return {};
}

// One cash counter: its data folder, the relay all its requests pass through, and the process
// itself. Members are destroyed in reverse order, so the driver goes before the relay it talks to
// and before the folder it runs on.
struct Till
{
    QTemporaryDir dir;
    // Path of the session file that signIn() is given and that every start of the till gets again,
    // so a killed till comes back under the same account.
    QString session;
    std::unique_ptr<TcpRelay> relay = std::make_unique<TcpRelay>();
    DriverProcess driver;
    // The sales this till printed a receipt for. These are the ones that must be found in every
    // file at the end, whichever till rang them up.
    QStringList confirmed;
    // Has to be set before startTill(), which reads it at each start, so a restarted till keeps
    // its shifted clock.
    bool skewed = false;
    int restarts = 0;

    QString dataFile() const { return QDir(dir.path()).filePath(u"warmika.sqlite"_s); }
};

// The ledger of the shop as the server holds it, in the files' terms: the
// points are what the sales earned, as every till counts them.
QMap<QString, QString> serverLedger(PgConnection &pg, const QString &shop)
{
    // Keys are "label id", such as "sale <id>" or "stock <product>/<variant>", and values are the
    // remaining columns joined by blanks. ledgerOfFile() has to build the same strings, because
    // the two maps are compared whole.
    QMap<QString, QString> out;
    // Runs a query of two columns, key and value, with the shop as $1. An insert replaces an
    // earlier entry of the same key, so each query has to give a key once per label; that is why
    // the summing ones group by it.
    const auto each = [&](const char *label, const QString &sql) {
        const devbackend::PgResult rows = pg.exec(sql, {shop.toUtf8()});
        for (int i = 0; i < rows.rows(); ++i)
            out.insert(QString::fromLatin1(label) + u' ' + rows.text(i, 0), rows.text(i, 1));
    };
    // The server keeps a sale as it left its till; its status here is the one
    // each till works out from the undoing it holds.
    each("sale", u"SELECT t.id, t.invoice_no || ' ' || t.total || ' ' || t.device_id || ' ' || "
                 u"CASE WHEN EXISTS (SELECT 1 FROM sale_voids v WHERE v.shop_id = t.shop_id AND "
                 u"v.transaction_id = t.id) THEN 'void' WHEN (SELECT COALESCE(SUM(i.qty), 0) FROM "
                 u"transaction_items i WHERE i.shop_id = t.shop_id AND i.transaction_id = t.id) "
                 u"<= (SELECT COALESCE(SUM(ri.qty), 0) FROM refund_items ri JOIN refunds f ON "
                 u"f.shop_id = ri.shop_id AND f.id = ri.refund_id WHERE ri.shop_id = t.shop_id "
                 u"AND ri.transaction_id = t.id) THEN 'refunded' ELSE 'completed' END || ' ' || "
                 u"COALESCE(t.shift_id, '') FROM transactions t WHERE t.shop_id = $1"_s);
    // Count and sum together: a line stored twice changes both, and a line with a wrong amount
    // changes the sum even if the count is right.
    each("lines", u"SELECT transaction_id, COUNT(*) || ' ' || SUM(line_total) FROM "
                  u"transaction_items WHERE shop_id = $1 GROUP BY transaction_id"_s);
    // Movements are summed rather than listed: +50, -2 and -1 give 47, so a movement applied twice
    // or lost shows as another number. Products without a variant fall into one group whose key
    // ends in the slash.
    each("stock", u"SELECT product_id || '/' || COALESCE(variant_id, ''), SUM(qty_change) FROM "
                  u"stock_movements WHERE shop_id = $1 GROUP BY product_id, variant_id"_s);
    each("debt", u"SELECT customer_id, SUM(amount) FROM customer_debt_payments WHERE shop_id "
                 u"= $1 GROUP BY customer_id"_s);
    // The points: what every till counts from the customer's sales.
    each("customer",
         u"SELECT c.id, c.name || ' ' || COALESCE((SELECT SUM(GREATEST(t.total - (SELECT "
         u"COALESCE(SUM(f.total), 0)::bigint FROM refunds f WHERE f.shop_id = t.shop_id AND "
         u"f.transaction_id = t.id), 0) / 10000) FROM transactions t WHERE t.shop_id = c.shop_id "
         u"AND t.customer_id = c.id AND NOT EXISTS (SELECT 1 FROM sale_voids v WHERE v.shop_id = "
         u"t.shop_id AND v.transaction_id = t.id)), 0) FROM customers c WHERE c.shop_id = $1"_s);
    each("void", u"SELECT id, transaction_id || ' ' || device_id FROM sale_voids WHERE shop_id "
                 u"= $1"_s);
    // The left join keeps a refund that has no items, with a count of 0, instead of dropping it
    // from the comparison.
    each("refund", u"SELECT r.id, r.transaction_id || ' ' || r.total || ' ' || COUNT(i.id) FROM "
                   u"refunds r LEFT JOIN refund_items i ON i.shop_id = r.shop_id AND i.refund_id = "
                   u"r.id WHERE r.shop_id = $1 GROUP BY r.id, r.transaction_id, r.total"_s);
    each("shift", u"SELECT id, device_id || ' ' || opening_cash FROM shifts WHERE shop_id = $1"_s);
    each("cash", u"SELECT id, shift_id || ' ' || direction || ' ' || amount FROM cash_movements "
                 u"WHERE shop_id = $1"_s);
    each("z", u"SELECT id, shift_id || ' ' || device_id || ' ' || z_number || ' ' || "
              u"counted_cash FROM z_reports WHERE shop_id = $1"_s);
    // Deleted products stay in the map with their deletion time, so a deletion that reached only
    // one side shows up as a difference.
    each("product", u"SELECT id, name || ' ' || sell_price || ' ' || COALESCE(deleted_at::text, "
                    u"'') FROM products WHERE shop_id = $1"_s);
    return out;
}

// Each line reads "key: a / b", with "-" for the side that lacks the key. Callers pass the till's
// file first and the server second.
QString difference(const QMap<QString, QString> &a, const QMap<QString, QString> &b)
{
    // The first loop finds changed values and keys missing from b; the second adds only the keys
    // that a lacks, so no key is reported twice.
    QStringList lines;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (b.value(it.key()) != it.value())
            lines << it.key() + u": "_s + it.value() + u" / "_s + b.value(it.key(), u"-"_s);
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        if (!a.contains(it.key()))
            lines << it.key() + u": - / "_s + it.value();
    }
    // A dozen lines are enough for a failure message, even when a whole ledger is missing.
    return lines.mid(0, 12).join(u'\n');
}

// What a till printed last, for the message of a failed step.
QString tail(const DriverProcess &driver)
{
    // With 10 lines printed the start would be -15, hence the lower bound of 0.
    const QStringList &lines = driver.lines();
    return driver.lastFailure() + u'\n' + lines.mid(qMax(0, int(lines.size()) - 25)).join(u'\n') +
           u'\n' + driver.standardError().right(3000);
}

} // namespace

// Runs one backend and several till processes against one database. initTestCase() brings up the
// database and the backend; the single test then seeds and starts the tills, puts them through the
// faults, waits for them to settle and compares everything.
class TestSharedLedger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tillsShareOneLedgerThroughFaults();

private:
    bool startBackend();
    bool startTill(Till &till);
    bool sell(Till &till);
    // Kills `till` the moment its next POST has gone to the backend.
    bool killTillMidPush(Till &till);
    bool killBackendMidBatch(Till &till);
    QString signIn(const QString &email, const QString &sessionFile);
    bool everythingAgrees(QString *why);

    DevBackendProcess m_backend;
    // Kept for the whole run, so that a backend started after a kill gets the same database and
    // accounts as the first.
    QStringList m_backendArgs;
    QString m_databaseUrl;
    // A direct connection to the database, beside the backend, so the server's ledger is read
    // without the code under test and the connection outlives a killed backend.
    std::unique_ptr<PgConnection> m_pg;
    std::vector<std::unique_ptr<Till>> m_tills;
    // The first till's seed. sell() draws item codes and customers from it for every till, as they
    // all work in the same shop.
    SeededShop m_shop;
    QString m_shopId;
    // A fixed default seed repeats the same draws of items, payments and sale counts. The timing
    // between the processes still varies from run to run.
    QRandomGenerator m_random{quint32(envNumber("WARMIKA_LEDGER_SEED", 20250104))};
    QStringList m_faultsDone;
};

// The order matters: the database has to exist before the connection and the backend arguments can
// name it, and the backend must be up before a till can sign in.
void TestSharedLedger::initTestCase()
{
    QVERIFY2(QFile::exists(DriverProcess::executable()), qPrintable(DriverProcess::executable()));
    QVERIFY2(!fakeTimeLibrary().isEmpty(), "libfaketime is missing: run scripts/install-deps");
    PgCluster &cluster = PgCluster::shared();
    QVERIFY2(cluster.isRunning(), qPrintable(cluster.errorText()));
    m_databaseUrl = cluster.createLedgerDatabase();
    QVERIFY2(!m_databaseUrl.isEmpty(), qPrintable(cluster.errorText()));
    m_pg = std::make_unique<PgConnection>(m_databaseUrl);
    m_backendArgs = {u"--postgres"_s,
                     m_databaseUrl,
                     u"--autoconfirm"_s,
                     u"--demo-account"_s,
                     kOwner + u':' + kPassword,
                     u"--demo-account"_s,
                     kStranger + u':' + kPassword};
    QVERIFY2(startBackend(), qPrintable(m_backend.errorText()));
}

bool TestSharedLedger::startBackend()
{
    // Handing the data folder back in lets a restart go on from what the killed process left
    // there. The running tills are not told of a restart and keep the anon key from their command
    // line, so that key has to stay the same.
    return m_backend.start(m_backendArgs, m_backend.dataDir());
}

// Talks to the backend directly, not through a till's relay. The result of the sign-in is not
// looked at here; a failure reaches the caller as an empty user id. The test uses the owner's id
// as the shop's id.
QString TestSharedLedger::signIn(const QString &email, const QString &sessionFile)
{
    BackendClient client(
        BackendClient::Options{m_backend.url(), m_backend.anonKey(), sessionFile, {5000, 10000}});
    await(client.signInWithPassword(email, kPassword));
    return client.currentUserId().value_or(QString());
}

// Serves both the first start and the return after a kill. The folder must be seeded, the session
// written and the relay listening beforehand; it returns true only once the counter is open for
// sales.
bool TestSharedLedger::startTill(Till &till)
{
    if (till.skewed) {
        // A clock a day ahead; the timers of the event loop keep real time.
        // The library itself, not the faketime command: that one forks, so a
        // kill would hit it and leave the till running with its folder locked.
        till.driver.setWrapper({}, {u"LD_PRELOAD="_s + fakeTimeLibrary(), u"FAKETIME=+1d"_s,
                                    u"FAKETIME_DONT_FAKE_MONOTONIC=1"_s});
    }
    // The till is given the relay's address instead of the backend's. That puts the faults in its
    // way, and lets the backend come back on another port without the till noticing.
    if (!till.driver.start(till.dir.path(),
                           {u"--backend"_s, till.relay->url(), u"--anon-key"_s, m_backend.anonKey(),
                            u"--sign-in-file"_s, till.session}))
        return false;
    // A till that joins the shop takes its data first; then the user selection.
    if (!till.driver.run(kLogIn, 120000)) {
        qWarning("no counter: %s", qPrintable(tail(till.driver)));
        return false;
    }
    return true;
}

// Rings up one random sale as a cashier would, by key presses, and returns true when the receipt
// was printed and the counter is ready again. It does not wait for the sale to reach the server,
// so it has to succeed while the till is offline too.
bool TestSharedLedger::sell(Till &till)
{
    QStringList codes;
    // One to three entries; the same code may be drawn more than once.
    const int lines = 1 + int(m_random.bounded(3));
    for (int i = 0; i < lines; ++i)
        codes << m_shop.items.at(int(m_random.bounded(m_shop.items.size()))).code;
    QStringList script = cartAndPay(codes);
    // Of ten equal picks, 0 to 2 pay on credit with an amount of 0, 1000 or 2000, 3 pays by Qris,
    // and 4 to 9 leave the payment as cartAndPay() set it up.
    const int pick = int(m_random.bounded(10));
    if (pick < 3) {
        script << choose(Method::Credit,
                         m_shop.customers.at(int(m_random.bounded(m_shop.customers.size()))),
                         qint64(m_random.bounded(3)) * 1000);
    } else if (pick < 4) {
        script << choose(Method::Qris, {}, 0);
    }
    if (!till.driver.run(script, 30000)) {
        qWarning("ringing up failed: %s", qPrintable(tail(till.driver)));
        return false;
    }
    // Taken before the key is sent: a receipt printed at once is still found, and the receipt of
    // the previous sale is not mistaken for this one.
    const int from = int(till.driver.lines().size());
    till.driver.send(u"key Return"_s);
    const int confirmed = till.driver.waitForPrefix(u"CONFIRMED "_s, 20000, from);
    if (confirmed < 0) {
        qWarning("no receipt: %s", qPrintable(tail(till.driver)));
        return false;
    }
    // Cuts off the 10 characters of "CONFIRMED ". The sale is noted before going back to the
    // counter, so it counts as confirmed even if that last step fails.
    till.confirmed << till.driver.lines().at(confirmed).mid(10).trimmed();
    // Back to the counter for the next sale.
    return till.driver.run({u"key Escape"_s, u"wait cashierScreen"_s}, 20000);
}

// Waits (reading what the till prints meanwhile) until `fired` is set.
bool waitFired(DriverProcess &driver, const std::shared_ptr<std::atomic<bool>> &fired)
{
    QElapsedTimer waited;
    waited.start();
    // The predicate never matches, so each waitFor() spends its 50 ms reading output and the flag
    // is looked at again, for 30 seconds at most.
    while (!*fired && waited.elapsed() < 30000) {
        driver.waitFor([](const QString &) { return false; }, 50, int(driver.lines().size()));
    }
    return *fired;
}

bool TestSharedLedger::killTillMidPush(Till &till)
{
    // Read before the sale, since the callback needs the pid of the process that is running now,
    // not of the one started afterwards.
    const qint64 pid = till.driver.processId();
    // Shared with the callback, which stays armed if no POST comes in time; the flag must then
    // outlive this function.
    auto fired = std::make_shared<std::atomic<bool>>(false);
    till.relay->onNextPost([pid, fired] {
        ::kill(pid_t(pid), SIGKILL);
        *fired = true;
    });
    // The sale goes out right after its commit; the kill lands as it does. A
    // sale the kill cut short before its receipt was never confirmed.
    (void)sell(till);
    if (!waitFired(till.driver, fired))
        return false;
    // The signal was sent past the driver, by pid. The driver has to be done with the old process
    // before startTill() starts a new one on the same folder.
    till.driver.kill();
    ++till.restarts;
    return startTill(till);
}

// Kills the backend as a POST of this till passes the relay, then starts it again. Unlike a killed
// till's sale, this one has to be confirmed, because the till itself keeps running.
bool TestSharedLedger::killBackendMidBatch(Till &till)
{
    const qint64 pid = m_backend.processId();
    auto fired = std::make_shared<std::atomic<bool>>(false);
    till.relay->onNextPost([pid, fired] {
        ::kill(pid_t(pid), SIGKILL);
        *fired = true;
    });
    // Only remembered here and returned at the end, so that a failed sale does not keep the
    // backend from being restarted.
    const bool sold = sell(till);
    if (!waitFired(till.driver, fired))
        return false;
    // Reaped, and started again over the same accounts, keys and database.
    m_backend.kill();
    if (!startBackend())
        return false;
    // The new process may listen on another port. Every relay is pointed at it, not just the
    // target's, while the tills keep the address they were started with.
    const quint16 port = quint16(QUrl(m_backend.url()).port());
    for (const auto &t : m_tills)
        t->relay->setUpstream(port);
    return sold;
}

// Reads the server once and each till's file against it while the tills are still running, so
// false may just mean "not yet" and the caller asks again. On false, `why` holds the first
// disagreement found.
bool TestSharedLedger::everythingAgrees(QString *why)
{
    const QMap<QString, QString> server = serverLedger(*m_pg, m_shopId);
    for (const auto &till : m_tills) {
        const QMap<QString, QString> file = ledgerOfFile(till->dataFile());
        if (file != server) {
            *why = u"till %1 differs from the server:\n"_s.arg(&till - &m_tills.front()) +
                   difference(file, server);
            return false;
        }
        // Searches backwards for the newest SYNC line. Equal ledgers are not enough: the till
        // itself must also report that it is in sync. A till that has printed no such line gives
        // an empty string and does not agree.
        const QString last = [&] {
            for (auto it = till->driver.lines().crbegin(); it != till->driver.lines().crend();
                 ++it) {
                if (it->startsWith(u"SYNC "_s))
                    return *it;
            }
            return QString();
        }();
        if (!last.startsWith(u"SYNC 0 Tersinkron"_s)) {
            *why = u"till %1 says %2"_s.arg(&till - &m_tills.front()).arg(last);
            return false;
        }
    }
    return true;
}

void TestSharedLedger::tillsShareOneLedgerThroughFaults()
{
    // Below two tills there would be nothing to share, so a smaller setting is raised to 2.
    const int tills = qMax(2, envNumber("WARMIKA_LEDGER_TILLS", 2));
    // By default one round for each kind of fault.
    const int rounds = envNumber("WARMIKA_LEDGER_ROUNDS", kFaults);
    const int minutes = envNumber("WARMIKA_LEDGER_MINUTES", 0);
    QElapsedTimer clock;
    clock.start();

    for (int i = 0; i < tills; ++i) {
        auto till = std::make_unique<Till>();
        QVERIFY(till->dir.isValid());
        till->session = till->dir.filePath(u"session.json"_s);
        // The last till's clock is a day ahead of the others'.
        till->skewed = i == tills - 1 && envNumber("WARMIKA_LEDGER_SKEW", 1) == 1;
        // All tills sign in as the same owner and so get the same shop id, which the seeding below
        // needs.
        const QString shop = signIn(kOwner, till->session);
        QVERIFY(!shop.isEmpty());
        m_shopId = shop;
        // The first till has the shop's catalog; the others join it empty.
        const SeededShop seeded = seedShop(till->dir.path(), {i == 0, shop});
        if (i == 0)
            m_shop = seeded;
        QVERIFY(till->relay->start(quint16(QUrl(m_backend.url()).port())));
        m_tills.push_back(std::move(till));
    }
    QCOMPARE(m_shop.items.size(), qsizetype(20));
    // Started only after all are seeded, in order, so the till that holds the catalog comes first.
    for (const auto &till : m_tills)
        QVERIFY2(startTill(*till), "a till does not reach the counter");

    // Counts the sales that must have been confirmed. The one in a till's kill round is left out,
    // as the kill may land before its receipt.
    int sales = 0;
    // A number of minutes takes the place of the number of rounds: 5 means new rounds begin until
    // 300000 ms have passed. A round already begun is finished.
    for (int round = 0; minutes > 0 ? clock.elapsed() < minutes * 60000ll : round < rounds;
         ++round) {
        const Fault fault = Fault(round % kFaults);
        // With two tills, rounds 0, 2 and 4 hit the first (cut, lost replies, till killed) and
        // rounds 1, 3 and 5 the second (stall, duplicates, backend killed).
        Till &target = *m_tills.at(size_t(round) % m_tills.size());
        m_faultsDone << faultName(fault);
        switch (fault) {
        case Fault::Cut:
            // Both sales have to be confirmed with no connection at all; they can reach the server
            // only after the cut is lifted.
            target.relay->setCut(true);
            QVERIFY(sell(target));
            QVERIFY(sell(target));
            target.relay->setCut(false);
            sales += 2;
            break;
        case Fault::Stall: {
            // Marks the output before the stall, so that an "Offline" line from an earlier round
            // cannot satisfy the wait below.
            const int from = int(target.driver.lines().size());
            target.relay->setStalled(true);
            QVERIFY(sell(target));
            // The till gives up on the silent server and says it is offline.
            QVERIFY(target.driver.waitFor(
                        [](const QString &line) {
                            return line.startsWith(u"SYNC "_s) && line.contains(u"Offline"_s);
                        },
                        30000, from) >= 0);
            target.relay->setStalled(false);
            ++sales;
            break;
        }
        case Fault::DropReplies:
        case Fault::Duplicates:
            // These only arm the relay. The pushes run on their own after the receipt, so part of
            // the count may be used up after this round; what is left is cleared after the loop.
            if (fault == Fault::DropReplies)
                target.relay->dropReplies(2);
            else
                target.relay->duplicateRequests(3);
            QVERIFY(sell(target));
            QVERIFY(sell(target));
            sales += 2;
            break;
        case Fault::KillTill:
            QVERIFY2(killTillMidPush(target), "the till does not come back");
            break;
        case Fault::KillBackend:
            QVERIFY2(killBackendMidBatch(target), qPrintable(m_backend.errorText()));
            ++sales;
            break;
        }
        // The others sell meanwhile, whatever the fault.
        for (const auto &till : m_tills) {
            // The target has had its sales above; each of the others makes one or two.
            if (till.get() == &target)
                continue;
            const int count = 1 + int(m_random.bounded(2));
            for (int i = 0; i < count; ++i)
                QVERIFY(sell(*till));
            sales += count;
        }
    }

    // Every fault over: the tills and the server come to one ledger.
    for (const auto &till : m_tills) {
        till->relay->setCut(false);
        till->relay->setStalled(false);
        till->relay->dropReplies(0);
        till->relay->duplicateRequests(0);
    }
    QString why;
    QElapsedTimer settling;
    settling.start();
    while (!everythingAgrees(&why)) {
        // The output of all processes is printed first, because the failing check below leaves the
        // function at once.
        if (settling.elapsed() >= 120000) {
            for (const auto &till : m_tills)
                qWarning("till: %s", qPrintable(tail(till->driver)));
            qWarning("backend: %s", qPrintable(m_backend.log().right(3000)));
        }
        QVERIFY2(settling.elapsed() < 120000, qPrintable(why));
        // Whatever a till prints next, or a moment of nothing.
        m_tills.front()->driver.waitFor([](const QString &) { return true; }, 200,
                                        int(m_tills.front()->driver.lines().size()));
    }
    const qint64 settleMs = settling.elapsed();

    QStringList confirmed;
    for (const auto &till : m_tills) {
        confirmed << till->confirmed;
        // Each till has to exit cleanly. The comparison is then repeated on files that no process
        // is writing to any more.
        QCOMPARE(till->driver.quit(), 0);
    }
    const QMap<QString, QString> server = serverLedger(*m_pg, m_shopId);
    for (const auto &till : m_tills) {
        const InvariantReport report = checkSaleInvariants(till->dataFile());
        QVERIFY2(report.violations.isEmpty(), qPrintable(report.violations.join(u'\n')));
        // The list holds the sales of all tills, so each file must contain the others' sales as
        // well as its own.
        QVERIFY2(report.missing(confirmed).isEmpty(),
                 qPrintable(report.missing(confirmed).join(u' ')));
        // Every confirmed sale once, never twice.
        QCOMPARE(report.sales, report.invoices.size());
        const QMap<QString, QString> file = ledgerOfFile(till->dataFile());
        QVERIFY2(file == server, qPrintable(difference(file, server)));
    }
    // Column 0 of the first query is the plain row count. It equals the distinct count only if no
    // invoice number occurs twice: 14 rows with 13 distinct numbers would fail.
    QCOMPARE(
        m_pg->exec(u"SELECT COUNT(*), COUNT(DISTINCT invoice_no) FROM transactions"_s).text(0, 0),
        m_pg->exec(u"SELECT COUNT(DISTINCT invoice_no) FROM transactions"_s).text(0, 0));

    // Another shop's account reads none of it, table by table.
    const QString strangerSession = m_tills.front()->dir.filePath(u"stranger.json"_s);
    BackendClient stranger(BackendClient::Options{
        m_backend.url(), m_backend.anonKey(), strangerSession, {5000, 10000}});
    await(stranger.signInWithPassword(kStranger, kPassword));
    const QString strangerId = *stranger.currentUserId();
    for (const QString &table :
         {u"products"_s, u"customers"_s, u"transactions"_s, u"transaction_items"_s,
          u"stock_movements"_s, u"customer_debt_payments"_s, u"devices"_s}) {
        const BackendClient::RestReply reply =
            await(stranger.restAsUser(strangerId, "GET", table, u"select=*"_s));
        // The status has to be checked as well, since an error reply that is not a JSON array
        // would also count as 0 rows below.
        QCOMPARE(reply.status, 200);
        QCOMPARE(QJsonDocument::fromJson(reply.body).array().size(), 0);
    }

    int restarts = 0;
    TcpRelay::Counts counts;
    for (const auto &till : m_tills) {
        restarts += till->restarts;
        const TcpRelay::Counts c = till->relay->counts();
        counts.connections += c.connections;
        counts.posts += c.posts;
        counts.repliesDropped += c.repliesDropped;
        counts.duplicates += c.duplicates;
    }
    // The server may hold more rows than there are confirmed sales: a till killed before its
    // receipt can already have stored and pushed the sale.
    qInfo("%d tills, %lld s; %d sales confirmed (%d rows on the server); faults: %s; till "
          "restarts %d; relay: %d connections, %d POSTs, %d replies lost, %d duplicates; "
          "settled in %lld ms",
          tills, clock.elapsed() / 1000, int(confirmed.size()),
          m_pg->exec(u"SELECT COUNT(*) FROM transactions"_s).text(0, 0).toInt(),
          qPrintable(m_faultsDone.join(u", "_s)), restarts, counts.connections, counts.posts,
          counts.repliesDropped, counts.duplicates, settleMs);
    // Not an equality, because a kill round's sale may or may not have been confirmed. The default
    // six rounds with two tills give 8 sales on the targets and 6 to 12 on the others, plus at
    // most that one.
    QVERIFY(int(confirmed.size()) >= sales);
}

QTEST_MAIN(TestSharedLedger)
#include "tst_shared_ledger.moc"
