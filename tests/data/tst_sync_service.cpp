// The sync service between tills of one shop, in this process, over real HTTP
// to the dev backend on a real PostgreSQL with the migrations: sales reach
// the other till, offline tills agree once back, a refused row stands aside,
// a joining computer takes the shop's data, and one shop never gets another's.
#include "support/pg_cluster.h"
#include "support/sync_till.h"
#include "tools/dev_backend_process.h"

#include "pg_connection.h"

#include "data/db/shared_tables.h"
#include "data/db/tables/sync_state_table.h"
#include "data/repositories/refund_repository.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_repository.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

const QString kPassword = u"rahasia123"_s;
const QString kOwnerA = u"pemilik.a@warmika.test"_s;
const QString kOwnerB = u"pemilik.b@warmika.test"_s;

using Phase = SyncState::Phase;

void addProduct(SyncTill &till, const QString &id, const QString &name, qint64 price,
                qint64 stock = 0)
{
    await(till.db->run([=](SQLite::Database &c) {
        SQLite::Statement p(c, "INSERT INTO products (id, name, cost_price, sell_price, "
                               "created_at, updated_at) VALUES (?, ?, ?, ?, 1700000000, "
                               "1700000000)");
        p.bind(1, id.toStdString());
        p.bind(2, name.toStdString());
        p.bind(3, static_cast<int64_t>(price / 2));
        p.bind(4, static_cast<int64_t>(price));
        p.exec();
        if (stock == 0)
            return;
        SQLite::Statement m(c, "INSERT INTO stock_movements (id, product_id, qty_change, type, "
                               "created_at, device_id) VALUES (lower(hex(randomblob(16))), ?, ?, "
                               "'initial', 1700000000, 'seed')");
        m.bind(1, id.toStdString());
        m.bind(2, static_cast<int64_t>(stock));
        m.exec();
    }));
}

} // namespace

class TestSyncService : public QObject
{
    Q_OBJECT

private:
    DevBackendProcess m_backend;

    std::unique_ptr<SyncTill> till(const QString &email)
    {
        auto t = std::make_unique<SyncTill>(m_backend.url(), m_backend.anonKey());
        t->signIn(email, kPassword);
        return t;
    }

    bool startBackend(const QStringList &extra = {})
    {
        PgCluster &cluster = PgCluster::shared();
        if (!cluster.isRunning())
            return false;
        const QString url = cluster.createLedgerDatabase();
        if (url.isEmpty())
            return false;
        return m_backend.start(QStringList{u"--postgres"_s, url, u"--autoconfirm"_s,
                                           u"--demo-account"_s, kOwnerA + u':' + kPassword,
                                           u"--demo-account"_s, kOwnerB + u':' + kPassword} +
                               extra);
    }

    // Two tills of shop A, the first with a product of stock 10, both
    // started and joined in turn.
    std::pair<std::unique_ptr<SyncTill>, std::unique_ptr<SyncTill>> twoTills()
    {
        auto a = till(kOwnerA);
        auto b = till(kOwnerA);
        addProduct(*a, u"p-teh"_s, u"Teh"_s, 4000, 10);
        a->service->start();
        if (!a->waitSynced())
            return {};
        b->service->start();
        if (!b->waitSynced())
            return {};
        return {std::move(a), std::move(b)};
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY2(PgCluster::shared().isRunning(), qPrintable(PgCluster::shared().errorText()));
        QVERIFY2(startBackend(), qPrintable(m_backend.errorText()));
    }

    void cleanup() { m_backend.stop(); }

    // Each table the program shares is on the server with every column it
    // sends, and moves the shop's head when written (the computers' own
    // reports, read on their own beat, do not): a table registered without
    // its migration, or shared without ledger.track_head, fails here.
    void everySharedTableIsOnTheServerWithItsHead()
    {
        const QString url = PgCluster::shared().createLedgerDatabase();
        QVERIFY2(!url.isEmpty(), qPrintable(PgCluster::shared().errorText()));
        devbackend::PgConnection server(url);
        for (const SharedTable &t : sharedtables::all()) {
            const devbackend::PgResult columns =
                server.exec(u"SELECT column_name FROM information_schema.columns WHERE "
                            "table_schema = 'public' AND table_name = $1"_s,
                            {t.server.toUtf8()});
            QStringList names;
            for (int row = 0; row < columns.rows(); ++row)
                names << columns.text(row, 0);
            QStringList sent = t.columns;
            if (!t.stampColumn.isEmpty())
                sent << t.stampColumn;
            for (const QString &column : std::as_const(sent))
                QVERIFY2(names.contains(column), qPrintable(t.server + u'.' + column));
            const devbackend::PgResult heads =
                server.exec(u"SELECT count(*) FROM pg_trigger WHERE tgrelid = ('public.' || "
                            "quote_ident($1))::regclass AND tgname LIKE 'ledger\\_head\\_%'"_s,
                            {t.server.toUtf8()});
            QVERIFY2(heads.text(0, 0) == (t.viaOutbox ? u"2"_s : u"0"_s), qPrintable(t.server));
        }
    }

    // A till's shift, its sales in it, a refund of part of one and a void of
    // another, its cash out and its Z report reach the other till: the sales
    // with their shift and status, the customer's points as the first till
    // counts them; the other till's drawer has no shift of its own from it,
    // and its list of Z reports shows the closing as another computer's. A
    // refund made on the other till reaches the first the same way.
    void undoingAndShiftsReachTheOtherTill()
    {
        auto [a, b] = twoTills();
        QVERIFY(a && b);
        ShiftRepository shiftsA(*a->db);
        ShiftRepository shiftsB(*b->db);
        RefundRepository refundsA(*a->db);
        const QString ani = await(a->customers->createCustomer(u"Ani"_s, u"0812"_s)).id;
        ShiftRepository::Opening opening;
        opening.openingCash = 100000;
        const Shift shift = await(shiftsA.openShift(opening));
        const QString kept = a->sell(u"INV-S1"_s, u"p-teh"_s, 17500, 2, ani);
        const QString voided = a->sell(u"INV-S2"_s, u"p-teh"_s, 20000, 1, ani);
        const QString item = await(a->db->run([kept](SQLite::Database &c) {
            SQLite::Statement st(c, "SELECT id FROM transaction_items WHERE transaction_id = ?");
            st.bind(1, kept.toStdString());
            st.executeStep();
            return QString::fromStdString(st.getColumn(0).getString());
        }));
        await(refundsA.createRefund({.saleId = kept,
                                     .lines = {{.transactionItemId = item, .qty = 1}},
                                     .reason = u"rusak"_s}));
        await(refundsA.voidSale({.saleId = voided, .reason = u"salah input"_s}));
        ShiftRepository::NewCashMovement out;
        out.direction = CashDirection::out;
        out.amount = 5000;
        out.reason = u"es batu"_s;
        await(shiftsA.recordCashMovement(out));
        QVERIFY(a->waitSynced());
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }));
        QVERIFY(!await(shiftsB.getOpenShift()));
        // (35,000 - 17,500) / 10,000 of the sale kept; nothing of the void.
        QCOMPARE(b->scalar(u"SELECT points FROM customers WHERE id = '%1'"_s.arg(ani)), 1);
        QCOMPARE(
            b->scalar(u"SELECT COUNT(*) FROM transactions WHERE shift_id = '%1'"_s.arg(shift.id)),
            2);
        QCOMPARE(b->scalar(u"SELECT SUM(qty) FROM stock_balances WHERE product_id = 'p-teh'"_s),
                 a->scalar(u"SELECT SUM(qty) FROM stock_balances WHERE product_id = 'p-teh'"_s));

        ShiftRepository::Closing closing;
        closing.countedCash = 95000 + 17500;
        await(shiftsA.closeShift(closing));
        QVERIFY(a->waitSynced());
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }));
        const QList<ShiftRepository::ZReportEntry> listed = await(shiftsB.getZReports());
        QCOMPARE(listed.size(), 1);
        QVERIFY(!listed.first().thisComputer);
        QVERIFY(!await(shiftsB.getOpenShift()));

        // The other way: the second till takes back the rest of the first
        // till's sale; the first till holds it returned in full, Ani without
        // its points, the stock as the second till has it.
        RefundRepository refundsB(*b->db);
        await(refundsB.createRefund({.saleId = kept,
                                     .lines = {{.transactionItemId = item, .qty = 1}},
                                     .reason = u"basi"_s}));
        QVERIFY(b->waitSynced());
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }));
        QCOMPARE(a->scalar(u"SELECT COUNT(*) FROM transactions WHERE id = '%1' AND status = "
                           "'refunded'"_s.arg(kept)),
                 1);
        QCOMPARE(a->scalar(u"SELECT points FROM customers WHERE id = '%1'"_s.arg(ani)), 0);
        QCOMPARE(a->scalar(u"SELECT SUM(qty) FROM stock_balances WHERE product_id = 'p-teh'"_s),
                 b->scalar(u"SELECT SUM(qty) FROM stock_balances WHERE product_id = 'p-teh'"_s));
    }

    // Both online: a sale on one till changes the stock the other shows, and
    // the other's live lists hear of it.
    void aSaleOnOneTillReachesTheOther()
    {
        auto [a, b] = twoTills();
        QVERIFY(a && b);
        QCOMPARE(a->status->value().waiting, 0);
        QCOMPARE(b->scalar(u"SELECT SUM(qty_change) FROM stock_movements"_s), 10);

        QSignalSpy heard(b->db.get(), &AppDatabase::tablesChanged);
        a->sell(u"INV-A-1"_s, u"p-teh"_s, 4000, 3);
        QVERIFY(waitUntil(
            [&] { return b->scalar(u"SELECT SUM(qty_change) FROM stock_movements"_s) == 7; }));
        // Announced like any write, so the lists showing stock read it again.
        QTRY_VERIFY(std::any_of(heard.cbegin(), heard.cend(), [](const QList<QVariant> &args) {
            return args.first().value<TableSet>().contains(u"stock_movements"_s);
        }));
        QVERIFY(a->waitSynced());
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }));
        // Each computer is in the shop's list, under the name it was given.
        QVERIFY(waitUntil([&] { return await(b->repo->devices()).size() == 2; }));
        QStringList names;
        for (const SyncDevice &device : await(b->repo->devices()))
            names << device.name;
        QCOMPARE(names, (QStringList{u"Kasir 1"_s, u"Kasir 2"_s}));
    }

    // An idle till asks the server for its shop's head alone; once another
    // till writes, the head moves and the tables are read again.
    void anIdleTillReadsOnlyTheShopsHead()
    {
        auto [a, b] = twoTills();
        QVERIFY(a && b);
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }));

        QSignalSpy cycles(b->service.get(), &SyncService::cycleEnded);
        QVERIFY(cycles.wait());
        const qsizetype from = m_backend.log().size();
        QVERIFY(waitUntil([&] { return cycles.size() >= 6; }));
        const QString idle = m_backend.log().mid(from);
        QVERIFY(idle.contains(u"GET /rest/v1/ledger_heads"_s));
        QVERIFY2(!idle.contains(u"GET /rest/v1/transactions"_s), qPrintable(idle.right(600)));

        const QString sale = a->sell(u"INV-A-9"_s, u"p-teh"_s, 4000);
        QVERIFY(waitUntil([&] {
            return b->scalar(u"SELECT COUNT(*) FROM transactions WHERE id = '%1'"_s.arg(sale)) == 1;
        }));
        // The head is the largest position of the shop's rows.
        const QString shop = *a->client->currentUserId();
        const auto head =
            await(a->client->restAsUser(shop, "GET", u"ledger_heads"_s, u"select=server_seq"_s));
        const auto last = await(a->client->restAsUser(
            shop, "GET", u"transactions"_s, u"select=server_seq&order=server_seq.desc&limit=1"_s));
        QVERIFY(QJsonDocument::fromJson(head.body).array().first()[u"server_seq"_s].toInteger() >=
                QJsonDocument::fromJson(last.body).array().first()[u"server_seq"_s].toInteger());
    }

    // Two tills sold to one customer while apart, on credit too: once both
    // are back, each holds both sales once, the stock of both, the debt of
    // both and the points both earned.
    void tillsApartAgreeOnceBack()
    {
        auto a = till(kOwnerA);
        auto b = till(kOwnerA);
        addProduct(*a, u"p-gula"_s, u"Gula"_s, 16000, 20);
        const Customer ani = await(a->customers->createCustomer(u"Ani"_s));
        a->service->start();
        b->service->start();
        QVERIFY(a->waitSynced());
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }));

        await(a->service->setSharing(false));
        await(b->service->setSharing(false));
        QVERIFY(waitUntil(
            [&] { return a->phase() == Phase::SharingOff && b->phase() == Phase::SharingOff; }));
        a->sell(u"INV-A-1"_s, u"p-gula"_s, 16000, 2, ani.id, PaymentMethod::credit, 2000);
        b->sell(u"INV-B-1"_s, u"p-gula"_s, 16000, 1, ani.id, PaymentMethod::credit, 0);
        b->sell(u"INV-B-2"_s, u"p-gula"_s, 16000, 1, ani.id);
        QCOMPARE(a->scalar(u"SELECT points FROM customers"_s), 3);
        QCOMPARE(b->scalar(u"SELECT points FROM customers"_s), 2);
        QCOMPARE(a->status->value().waiting, 3 + 1); // sale, line, movement, debt

        await(a->service->setSharing(true));
        await(b->service->setSharing(true));
        QVERIFY(waitUntil([&] {
            return a->phase() == Phase::Synced && b->phase() == Phase::Synced &&
                   ledgerOf(*a->db) == ledgerOf(*b->db) &&
                   b->scalar(u"SELECT COUNT(*) FROM transactions"_s) == 3;
        }));
        for (SyncTill *t : {a.get(), b.get()}) {
            QCOMPARE(t->scalar(u"SELECT SUM(qty_change) FROM stock_movements"_s), 20 - 4);
            QCOMPARE(t->scalar(u"SELECT SUM(amount) FROM customer_debt_payments"_s),
                     32000 - 2000 + 16000);
            // 32.000 earns 3, 16.000 earns 1 twice.
            QCOMPARE(t->scalar(u"SELECT points FROM customers"_s), 5);
        }
    }

    // A row the server refuses (its id is another shop's) is set aside with
    // the reason; every other row behind it still goes.
    void aRefusedRowStandsAsideAndTheRestGoes()
    {
        auto other = till(kOwnerB);
        addProduct(*other, u"p-taken"_s, u"Milik toko lain"_s, 1000);
        other->service->start();
        QVERIFY(other->waitSynced());

        auto a = till(kOwnerA);
        addProduct(*a, u"p-1"_s, u"Kopi"_s, 5000);
        addProduct(*a, u"p-taken"_s, u"Sabun"_s, 3000);
        addProduct(*a, u"p-2"_s, u"Roti"_s, 8000);
        a->sell(u"INV-1"_s, u"p-2"_s, 8000);
        a->service->start();
        QVERIFY(waitUntil([&] {
            const SyncState &s = a->status->value();
            return s.phase == Phase::Synced && s.refused == 1 && s.waiting == 0;
        }));
        const QList<SyncRefusal> refused = await(a->repo->refusals());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().rowId, u"p-taken"_s);
        QCOMPARE(refused.first().status, 403);
        QVERIFY(a->status->value().text().contains(u"ditolak"_s));

        // A second till of shop A has everything but the refused row; the
        // other shop's row kept its name.
        auto b = till(kOwnerA);
        b->service->start();
        QVERIFY(b->waitSynced());
        QCOMPARE(b->scalar(u"SELECT COUNT(*) FROM products"_s), 2);
        QCOMPARE(b->scalar(u"SELECT COUNT(*) FROM transactions"_s), 1);
        QCOMPARE(b->scalar(u"SELECT COUNT(*) FROM products WHERE id = 'p-taken'"_s), 0);
        auto c = till(kOwnerB);
        c->service->start();
        QVERIFY(c->waitSynced());
        QCOMPARE(await(c->db->run([](SQLite::Database &db) {
                     return QString::fromStdString(
                         db.execAndGet("SELECT name FROM products").getString());
                 })),
                 u"Milik toko lain"_s);
        QCOMPARE(c->scalar(u"SELECT COUNT(*) FROM transactions"_s), 0);
    }

    // A computer joining a shop with data takes all of it, page by page with
    // its progress, and keeps and sends the sale it had of its own.
    void aJoiningComputerTakesTheShopsData()
    {
        SyncOptions small = quickSync();
        small.pageRows = 25;
        small.windowRows = 40;
        auto a = std::make_unique<SyncTill>(m_backend.url(), m_backend.anonKey(), small);
        a->signIn(kOwnerA, kPassword);
        for (int i = 0; i < 30; ++i)
            addProduct(*a, u"p-%1"_s.arg(i), u"Barang %1"_s.arg(i), 1000 + i, 50);
        for (int i = 0; i < 60; ++i)
            a->sell(u"INV-A-%1"_s.arg(i), u"p-%1"_s.arg(i % 30), 1000 + i % 30);
        a->service->start();
        QVERIFY(a->waitSynced(60000));

        auto b = std::make_unique<SyncTill>(m_backend.url(), m_backend.anonKey(), small);
        b->signIn(kOwnerA, kPassword);
        addProduct(*b, u"p-own"_s, u"Barang sendiri"_s, 7000, 5);
        b->sell(u"INV-B-0"_s, u"p-own"_s, 7000);
        QList<SyncState> seen;
        connect(b->status.get(), &SyncStatus::changed, this,
                [&] { seen.append(b->status->value()); });
        b->service->start();
        QVERIFY(b->waitSynced(60000));
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }, 60000));
        QCOMPARE(b->scalar(u"SELECT COUNT(*) FROM transactions"_s), 61);
        QVERIFY(await(b->repo->identity()).joined);

        // Progress went up while it joined, against a total known from the start.
        QList<SyncState> joining;
        std::copy_if(seen.cbegin(), seen.cend(), std::back_inserter(joining),
                     [](const SyncState &s) { return s.phase == Phase::Joining; });
        QVERIFY(joining.size() > 3);
        QVERIFY(joining.last().joinTotal >= 30 + 60 * 3);
        QVERIFY(std::is_sorted(
            joining.cbegin(), joining.cend(),
            [](const SyncState &l, const SyncState &r) { return l.joinDone < r.joinDone; }));
        QVERIFY(joining.last().text().startsWith(u"Mengambil data toko…"_s));
    }

    // The shop-wide settings reach every computer, the QRIS picture as a file
    // of its own there; each computer keeps its own printer and device id.
    void theShopsSettingsReachEveryComputer()
    {
        auto a = till(kOwnerA);
        auto b = till(kOwnerA);
        SettingsRepository settingsA(*a->db);
        SettingsRepository settingsB(*b->db);
        await(settingsB.set(u"printer_host"_s, u"192.168.1.50"_s));
        await(settingsB.set(u"tax_rate"_s, u"5"_s)); // a joining computer's own, not the shop's
        a->service->start();
        QVERIFY(a->waitSynced());
        b->service->start();
        QVERIFY(b->waitSynced());

        QImage qris(16, 16, QImage::Format_RGB32);
        qris.fill(Qt::darkBlue);
        const QString path = a->dir.filePath(u"qris-toko.png"_s);
        QVERIFY(qris.save(path));
        await(settingsA.set(u"store_name"_s, u"Toko Sari Rejeki"_s));
        await(settingsA.set(u"tax_rate"_s, u"11"_s));
        await(settingsA.set(u"store_qris_image"_s, path));
        // The shop's rules of the counter too.
        await(settingsA.set(u"require_open_shift"_s, u"true"_s));
        await(settingsA.set(u"return_days_limit"_s, u"3"_s));
        QVERIFY(waitUntil([&] {
            // The last one set: the server's order brings the others first.
            return await(settingsB.get(u"return_days_limit"_s)) == u"3"_s;
        }));
        QCOMPARE(await(settingsB.get(u"tax_rate"_s)), u"11"_s);
        QCOMPARE(await(settingsB.get(u"require_open_shift"_s)), u"true"_s);
        QCOMPARE(await(settingsB.get(u"store_name"_s)), u"Toko Sari Rejeki"_s);
        const QString there = *await(settingsB.get(u"store_qris_image"_s));
        QVERIFY(there.startsWith(b->dir.path()));
        QCOMPARE(QImage(there).pixelColor(3, 3), QColor(Qt::darkBlue));
        QCOMPARE(await(settingsB.get(u"printer_host"_s)), u"192.168.1.50"_s);
        QVERIFY(await(settingsB.deviceId()) != await(settingsA.deviceId()));
    }

    // Records changed in place: the later change in the server's order wins
    // on every computer, hiding included.
    void theLastChangeOfARecordWins()
    {
        auto a = till(kOwnerA);
        auto b = till(kOwnerA);
        addProduct(*a, u"p-1"_s, u"Teh"_s, 4000);
        a->service->start();
        b->service->start();
        QVERIFY(a->waitSynced());
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }));

        await(a->db->run([](SQLite::Database &c) {
            c.exec("UPDATE products SET name = 'Teh Manis', updated_at = updated_at + 1");
        }));
        QVERIFY(waitUntil([&] {
            return b->scalar(u"SELECT COUNT(*) FROM products WHERE name = 'Teh Manis'"_s) == 1;
        }));
        await(b->db->run([](SQLite::Database &c) {
            c.exec("UPDATE products SET name = 'Teh Tawar', sell_price = 3500, deleted_at = "
                   "1700000100, updated_at = updated_at + 1");
        }));
        QVERIFY(waitUntil([&] {
            return a->scalar(u"SELECT COUNT(*) FROM products WHERE name = 'Teh Tawar' AND "
                             u"deleted_at IS NOT NULL"_s) == 1;
        }));
        QVERIFY(waitUntil([&] { return ledgerOf(*a->db) == ledgerOf(*b->db); }));
    }

    // The wipe for a new owner: nothing of the old shop goes to the new
    // account, the till starts clean and takes the new shop's data only.
    void aTillTakenOverByAnotherShopStartsClean()
    {
        auto b = till(kOwnerB);
        addProduct(*b, u"p-b"_s, u"Barang toko B"_s, 2000, 3);
        b->service->start();
        QVERIFY(b->waitSynced());

        auto a = till(kOwnerA);
        addProduct(*a, u"p-a"_s, u"Barang toko A"_s, 1000, 5);
        a->service->start();
        QVERIFY(a->waitSynced());
        a->sell(u"INV-A-1"_s, u"p-a"_s, 1000);
        QVERIFY(a->waitSynced());

        // The login's order: signed in as the other owner, then the wipe.
        await(a->client->signInWithPassword(kOwnerB, kPassword));
        SettingsRepository settings(*a->db);
        await(settings.wipeForNewOwner(*a->client->currentUserId()));
        QVERIFY(waitUntil([&] {
            return a->waitSynced(100) &&
                   a->scalar(u"SELECT COUNT(*) FROM products WHERE id = 'p-b'"_s) == 1;
        }));
        QCOMPARE(a->scalar(u"SELECT COUNT(*) FROM products"_s), 1);
        QCOMPARE(a->scalar(u"SELECT COUNT(*) FROM transactions"_s), 0);
        QCOMPARE(a->scalar(u"SELECT SUM(qty_change) FROM stock_movements"_s), 3);
        // Shop B's other till never sees shop A's rows.
        b->service->syncNow();
        QVERIFY(b->waitSynced());
        QVERIFY(waitUntil([&] { return await(b->repo->devices()).size() == 2; }));
        QCOMPARE(b->scalar(u"SELECT COUNT(*) FROM products"_s), 1);
        QCOMPARE(b->scalar(u"SELECT COUNT(*) FROM transactions"_s), 0);
    }

    // Access tokens that live three seconds: the sign-in is refreshed as they
    // run out, one refresh at a time, and nothing is lost meanwhile.
    void shortLivedTokensAreRefreshedOnTheWay()
    {
        m_backend.stop();
        QVERIFY2(startBackend({u"--jwt-expiry"_s, u"3"_s}), qPrintable(m_backend.errorText()));
        auto a = till(kOwnerA);
        auto b = till(kOwnerA);
        addProduct(*a, u"p-1"_s, u"Teh"_s, 4000, 100);
        a->service->start();
        b->service->start();
        QDeadlineTimer running(7000);
        int sold = 0;
        while (!running.hasExpired()) {
            a->sell(u"INV-%1"_s.arg(++sold), u"p-1"_s, 4000);
            QVERIFY(waitUntil([&] { return a->status->value().waiting == 0; }));
        }
        QVERIFY(waitUntil([&] {
            return b->scalar(u"SELECT COUNT(*) FROM transactions"_s) == sold &&
                   ledgerOf(*a->db) == ledgerOf(*b->db);
        }));
        QVERIFY(a->client->isSignedIn());
        QVERIFY(b->client->isSignedIn());
    }
};

QTEST_MAIN(TestSyncService)
#include "tst_sync_service.moc"
