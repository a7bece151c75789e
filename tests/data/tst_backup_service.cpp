// The backups that happen by themselves, over a real file and the registry:
// the first opening of a day, a day that begins while the program runs, the
// closing, the failure kept for the owner's drawer, and what a restore makes
// the rest of the run forget.
#include "data/db/app_database.h"
#include "data/db/tables/setting_keys.h"
#include "data/providers/app_context.h"
#include "data/providers/backup_service.h"
#include "data/providers/cart_notifier.h"
#include "data/providers/cashier_session.h"
#include "data/providers/computed_flag.h"
#include "data/providers/held_carts_notifier.h"
#include "data/repositories/backup_repository.h"
#include "data/repositories/settings_repository.h"
#include "platform/testing/test_platform.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/registry_fixture.h"
#include "support/tea_sale.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// A shop whose clock the test moves.
RegistryFixture::Options runsOn(const std::shared_ptr<QDateTime> &clock)
{
    return {.clock = [clock] { return clock->toUTC(); }};
}

// One start of the program over the shop's documents folder; it ends with
// the scope.
struct Run
{
    RegistryFixture &shop;
    AppContext *context = nullptr;

    explicit Run(RegistryFixture &over)
        : shop(over)
    {
        shop.restart();
        context = shop.context.get();
        (void)await(context->database().open());
    }
    ~Run() { shop.close(); }

    BackupService &backups() { return context->backupService(); }
    QString folder() const
    {
        return QDir(context->options().documentsDir())
            .filePath(BackupRepository::kDefaultFolderName);
    }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    QString stored(const QString &key)
    {
        return await(context->settingsRepository().get(key)).value_or(u"<absent>"_s);
    }
    void sell(const QString &invoice) { sellTea(context->saleRepository(), invoice); }
};

std::shared_ptr<QDateTime> morningOf(QDate day)
{
    return std::make_shared<QDateTime>(day, QTime(8, 0), Qt::LocalTime);
}

} // namespace

class TestBackupService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first opening of a day makes its backup; opening again that day
    // does not; a day that begins while the program runs makes the next.
    void oneBackupAtTheFirstOpeningOfEachDay()
    {
        auto clock = morningOf(QDate(2024, 8, 5));
        RegistryFixture shop(runsOn(clock));
        {
            Run run(shop);
            run.backups().start();
            const std::optional<BackupEntry> made = await(run.backups().checkToday());
            QVERIFY(made);
            QCOMPARE(made->fileName(), u"warmika-2024-08-05.sqlite"_s);
            run.sell(u"INV-1"_s);
            // The same day: nothing more.
            QCOMPARE(await(run.backups().checkToday()), made);
            QCOMPARE(salesIn(made->path), 0);
        }
        {
            clock->setTime(QTime(13, 0));
            Run run(shop);
            run.backups().start();
            QVERIFY(!await(run.backups().checkToday()));
            QCOMPARE(salesIn(QDir(run.folder()).filePath(u"warmika-2024-08-05.sqlite"_s)), 0);

            // Past midnight with the program still open.
            *clock = QDateTime(QDate(2024, 8, 6), QTime(0, 5), Qt::LocalTime);
            const std::optional<BackupEntry> next = await(run.backups().checkToday());
            QVERIFY(next);
            QCOMPARE(salesIn(next->path), 1);
            QCOMPARE(run.files(),
                     (QStringList{u"warmika-2024-08-05.sqlite"_s, u"warmika-2024-08-06.sqlite"_s}));
        }
    }

    // A build that never opens the file makes no backup and opens nothing.
    void nothingBeforeTheFileIsOpen()
    {
        RegistryFixture shop;
        AppContext &context = *shop.context;
        context.backupService().start();
        QVERIFY(!await(context.backupService().checkToday()));
        QVERIFY(!context.database().isOpen());
        QVERIFY(!QFileInfo::exists(
            QDir(shop.platform.directories->documentsDir()).filePath(AppDatabase::kFileName)));
    }

    // A failed automatic backup is kept, across a restart, until the drawer
    // has shown it once; a later backup that works clears it too.
    void failureIsKeptUntilShownOnce()
    {
        auto clock = morningOf(QDate(2024, 8, 5));
        RegistryFixture shop(runsOn(clock));
        QTemporaryDir stick;
        const QString gone = stick.filePath(u"Cadangan"_s);
        {
            Run run(shop);
            QVERIFY(QDir().mkpath(gone));
            await(run.context->backupRepository().setFolder(gone));
            QVERIFY(QDir(gone).removeRecursively());
            QSignalSpy changed(&run.backups(), &BackupService::changed);
            run.backups().start();
            QVERIFY(!failureOf(run.backups().checkToday()).isEmpty());
            QTRY_VERIFY(run.backups().unseenFailure().has_value());
            const QString expected =
                u"Pencadangan otomatis 5 Agu 2024 08:00 gagal: Folder tidak ditemukan: "_s + gone;
            QVERIFY2(run.backups().unseenFailure()->startsWith(expected),
                     qPrintable(*run.backups().unseenFailure()));
            QVERIFY(!changed.isEmpty());
            QVERIFY(settle(run.context->database()));
            QCOMPARE(run.stored(SettingKeys::kBackupFailure), *run.backups().unseenFailure());
        }
        {
            // Read back at the next start, as the drawer asks for it (the
            // day's backup is left out here: it would fail again).
            Run run(shop);
            run.backups().ensureLoaded();
            QTRY_VERIFY(run.backups().unseenFailure().has_value());
            run.backups().markFailureSeen();
            QVERIFY(!run.backups().unseenFailure());
            QVERIFY(settle(run.context->database()));
            QCOMPARE(run.stored(SettingKeys::kBackupFailure), QString());
        }
        {
            // The next start fails again; then the flashdisk is back and
            // "Cadangkan Sekarang" works.
            clock->setTime(QTime(9, 30));
            Run run(shop);
            run.backups().start();
            QVERIFY(!failureOf(run.backups().checkToday()).isEmpty());
            QVERIFY(run.backups().unseenFailure()->contains(u"09:30"_s));
            QVERIFY(QDir().mkpath(gone));
            (void)await(run.backups().backUpNow());
            QTRY_VERIFY(!run.backups().unseenFailure());
            QVERIFY(settle(run.context->database()));
            QCOMPARE(run.stored(SettingKeys::kBackupFailure), QString());
        }
    }

    // Closing waits for a backup only when something was written since this
    // run's last one; that backup holds what was written.
    void closingBacksUpWhatChanged()
    {
        auto clock = morningOf(QDate(2024, 8, 5));
        RegistryFixture shop(runsOn(clock));
        Run run(shop);
        run.backups().start();
        (void)await(run.backups().checkToday());
        QVERIFY(!await(run.backups().isClosingBackupNeeded()));
        run.sell(u"INV-1"_s);
        QVERIFY(await(run.backups().isClosingBackupNeeded()));
        const BackupEntry closing = await(run.backups().backUpAtClosing());
        QCOMPARE(salesIn(closing.path), 1);
        QVERIFY(!await(run.backups().isClosingBackupNeeded()));

        // Another folder chosen since: the closing backup goes there.
        QTemporaryDir stick;
        await(run.context->backupRepository().setFolder(stick.path()));
        QVERIFY(await(run.backups().isClosingBackupNeeded()));
        // Asked while one runs, the closing joins it.
        const QFuture<BackupEntry> now = run.backups().backUpNow();
        const QFuture<BackupEntry> atClosing = run.backups().backUpAtClosing();
        QCOMPARE(await(atClosing).path, await(now).path);
        QCOMPARE(QFileInfo(await(now).path).absolutePath(), stick.path());
    }

    // After a restore the run lets go of what belonged to the old file.
    void restoreMakesTheRunForgetTheOldFile()
    {
        auto clock = morningOf(QDate(2024, 8, 5));
        RegistryFixture shop(runsOn(clock));
        Run run(shop);
        const BackupEntry backup = await(run.backups().backUpNow());
        await(run.context->settingsRepository().markDeviceSetup());
        ComputedFlag &setUp = run.context->deviceSetup();
        setUp.ensureComputed();
        QTRY_COMPARE(setUp.value(), std::optional<bool>(true));
        run.context->cart().addProduct({.productId = u"p9"_s, .name = u"Kopi"_s, .price = 5000});
        run.context->heldCarts().hold(run.context->cart().items());
        Cashier ani;
        ani.id = u"c1"_s;
        ani.name = u"Ani"_s;
        run.context->cashierSession().enterAsCashier(ani);
        run.backups().recordFailure(u"Folder tidak ditemukan: /media/usb"_s);

        QSignalSpy restored(&run.backups(), &BackupService::restored);
        (void)await(run.backups().restore(backup.path));
        QTRY_COMPARE(restored.size(), 1);
        QVERIFY(run.context->cart().items().isEmpty());
        QVERIFY(run.context->heldCarts().heldCarts().isEmpty());
        QVERIFY(run.context->cashierSession().isOwner());
        QVERIFY(!run.backups().unseenFailure());
        // The backup was taken before the computer was marked set up.
        QTRY_COMPARE(setUp.value(), std::optional<bool>(false));
    }

    // What a killed run left (a copy under way beside the data file and in
    // the backup folder, a restore being prepared with its journal) goes as
    // soon as the next run starts; a file that another running copy of the
    // program is writing (its lock held by another process) stays until
    // that copy is gone.
    void leftoversOfAKilledRunGoAtTheStart()
    {
        auto clock = morningOf(QDate(2024, 8, 5));
        RegistryFixture shop(runsOn(clock));
        QString dataDir;
        QString folder;
        {
            Run first(shop);
            dataDir = first.context->options().documentsDir();
            folder = first.folder();
        }
        QVERIFY(QDir().mkpath(folder));
        const QString data = QDir(dataDir).filePath(AppDatabase::kFileName);
        const QStringList left = {
            data + u".pulihkan"_s, data + u".pulihkan-journal"_s, data + u".backup-1a2b3c4d"_s,
            QDir(folder).filePath(u"warmika-2024-08-04.sqlite.9f8e7d6c.part"_s)};
        const QStringList writing = {
            data + u".backup-77777777"_s,
            QDir(folder).filePath(u"warmika-2024-08-05.sqlite.55555555.part"_s)};
        for (const QString &path : left + writing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(64 * 1024, 'x'));
        }
        // Another copy's writes, held by a process of its own.
        std::vector<std::unique_ptr<QProcess>> holders;
        for (const QString &path : writing) {
            auto holder = std::make_unique<QProcess>();
            holder->start(u"flock"_s, {path, u"-c"_s, u"echo held; exec cat"_s});
            QVERIFY(holder->waitForReadyRead(10000));
            QCOMPARE(holder->readAll(), QByteArray("held\n"));
            holders.push_back(std::move(holder));
        }

        Run next(shop);
        next.backups().start();
        for (const QString &path : left)
            QTRY_VERIFY2(!QFile::exists(path), qPrintable(path));
        QVERIFY(await(next.backups().checkToday()));
        QVERIFY(settle(next.context->database()));
        for (const QString &path : writing)
            QVERIFY2(QFile::exists(path), qPrintable(path));

        for (const auto &holder : holders) {
            holder->closeWriteChannel();
            QVERIFY(holder->waitForFinished(10000));
        }
        QCOMPARE(await(next.context->backupRepository().clearLeftovers()), 2);
        for (const QString &path : writing)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
    }
};

QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_backup_service.moc"
