// "Cadangan Data" in the store settings over a real file: "Cadangkan Sekarang"
// with its progress, the folder, the list, "Pulihkan" (asked first, then back
// to the first screen over the restored data, or refused with the reason),
// the keyboard, the failure told once on the owner's drawer, and pictures.
#include "settings_fixture.h"

#include "core/formatters.h"
#include "data/db/backup_file_check.h"
#include "data/db/tables/setting_keys.h"
#include "data/providers/backup_service.h"
#include "data/providers/cart_notifier.h"
#include "data/repositories/backup_repository.h"
#include "features/settings/backup_section.h"
#include "features/shell/owner_drawer.h"
#include "support/tea_sale.h"
#include "support/worker_hold.h"
#include "ui/app_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

BackupSection *backupSectionOf(StoreSettingsScreen *screen)
{
    return screen->findChild<BackupSection *>();
}

void sell(AppContext &context, int from, int to)
{
    for (int n = from; n <= to; ++n)
        sellTea(context.saleRepository(), u"INV-%1"_s.arg(n));
}

QString defaultFolder(SettingsFixture &f)
{
    return QDir(f.platform.directories->documentsDir())
        .filePath(BackupRepository::kDefaultFolderName);
}

// Backups made on other days: a repository with its own clock over the same
// file; each copy's time is set to its day, as if made then.
BackupEntry backupOn(SettingsFixture &f, const QDateTime &when)
{
    BackupRepository dated(f.context->database(), [when] { return when.toUTC(); });
    BackupEntry entry = await(dated.backUp());
    QFile file(entry.path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
    return entry;
}

void waitListed(BackupSection *section)
{
    QVERIFY(
        QTest::qWaitFor([section] { return section->isListed() && !section->isBusy(); }, 10000));
}

void showSection(StoreSettingsScreen *screen, BackupSection *section)
{
    // The section's heading at the top of the view.
    auto *scroll = screen->findChild<QScrollArea *>(u"settingsScroll"_s);
    scroll->verticalScrollBar()->setValue(section->mapTo(scroll->widget(), QPoint(0, 0)).y() - 12);
}

} // namespace

class TestBackupSection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // Below the save button, as a block that acts at once; a new shop has
    // no backup yet and uses the default folder.
    void aNewShopHasNoBackupYet()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        BackupSection *section = backupSectionOf(screen);
        QVERIFY(section);
        QVERIFY(!section->savesWithForm());
        QCOMPARE(part<QWidget>(screen, u"settingsForm"_s)
                     ->findChildren<SettingsSection *>(Qt::FindDirectChildrenOnly)
                     .last(),
                 section);
        waitListed(section);
        QCOMPARE(part<QLabel>(section, u"backupFolder"_s)->text(),
                 QDir::toNativeSeparators(defaultFolder(f)) + u" (bawaan)"_s);
        QVERIFY(!part<QPushButton>(section, u"defaultBackupFolder"_s)->isVisibleTo(section));
        QCOMPARE(part<QLabel>(section, u"backupListMessage"_s)->text(),
                 u"Belum ada cadangan di folder ini."_s);
        QVERIFY(shownParts<QPushButton>(section, u"restoreBackup"_s).isEmpty());
    }

    // "Cadangkan Sekarang" is disabled and says so while it runs, shows its
    // progress, then tells the size and lists the new copy.
    void backUpNowShowsProgressThenTheCopy()
    {
        SettingsFixture f;
        sell(*f.context, 1, 2);
        StoreSettingsScreen *screen = f.openSettings();
        BackupSection *section = backupSectionOf(screen);
        waitListed(section);

        WorkerHold hold(f.context->database());
        part<QPushButton>(section, u"backUpNow"_s)->click();
        QVERIFY(!part<QPushButton>(section, u"backUpNow"_s)->isEnabled());
        QCOMPARE(part<QPushButton>(section, u"backUpNow"_s)->text(), u"Mencadangkan…"_s);
        QVERIFY(part<QProgressBar>(section, u"backupProgress"_s)->isVisibleTo(section));
        QCOMPARE(part<QLabel>(section, u"backupProgressText"_s)->text(), u"Mencadangkan… 0%"_s);
        // A second press while it runs starts nothing.
        section->backUpNow();
        hold.release();

        QTRY_VERIFY(f.message().startsWith(u"Data berhasil dicadangkan ("_s));
        waitListed(section);
        QCOMPARE(part<QPushButton>(section, u"backUpNow"_s)->text(), u"Cadangkan Sekarang"_s);
        QVERIFY(part<QPushButton>(section, u"backUpNow"_s)->isEnabled());
        QVERIFY(!part<QProgressBar>(section, u"backupProgress"_s)->isVisibleTo(section));
        QCOMPARE(section->entries().size(), 1);
        const BackupEntry entry = section->entries().first();
        QCOMPARE(f.message(), u"Data berhasil dicadangkan (%1)."_s.arg(formatDataSize(entry.size)));
        QCOMPARE(QDir(defaultFolder(f)).entryList(QDir::Files), QStringList{entry.fileName()});
        auto *what = section->findChild<QLabel *>(u"backupWhat"_s);
        QCOMPARE(what->text(), u"Harian · "_s + formatDataSize(entry.size));
        QCOMPARE(shownParts<QPushButton>(section, u"restoreBackup"_s).size(), 1);
    }

    // Another folder (a flashdisk), refused when it has gone, and back to the default.
    void theFolderCanBeChanged()
    {
        SettingsFixture f;
        QTemporaryDir stick;
        const QString gone = stick.filePath(u"tidak-ada"_s);
        f.platform.folderPicker->answers = {gone, stick.path(), std::nullopt};
        StoreSettingsScreen *screen = f.openSettings();
        BackupSection *section = backupSectionOf(screen);
        waitListed(section);

        part<QPushButton>(section, u"chooseBackupFolder"_s)->click();
        QTRY_VERIFY(f.message().startsWith(u"Gagal mengganti folder cadangan: Folder tidak "
                                           u"ditemukan: "_s));
        QCOMPARE(f.setting(SettingKeys::kBackupFolder), u"<absent>"_s);
        QCOMPARE(f.platform.folderPicker->openedIn.last(), defaultFolder(f));

        part<QPushButton>(section, u"chooseBackupFolder"_s)->click();
        QTRY_COMPARE(f.message(), u"Folder cadangan diganti."_s);
        QTRY_COMPARE(part<QLabel>(section, u"backupFolder"_s)->text(),
                     QDir::toNativeSeparators(stick.path()));
        QCOMPARE(f.setting(SettingKeys::kBackupFolder), stick.path());
        QVERIFY(part<QPushButton>(section, u"defaultBackupFolder"_s)->isVisibleTo(section));
        part<QPushButton>(section, u"backUpNow"_s)->click();
        QTRY_VERIFY(f.message().startsWith(u"Data berhasil dicadangkan"_s));
        QCOMPARE(QDir(stick.path()).entryList(QDir::Files).size(), 1);

        // Cancelling the chooser changes nothing.
        part<QPushButton>(section, u"chooseBackupFolder"_s)->click();
        QVERIFY(f.settle());
        QCOMPARE(f.setting(SettingKeys::kBackupFolder), stick.path());

        part<QPushButton>(section, u"defaultBackupFolder"_s)->click();
        QTRY_COMPARE(f.message(), u"Cadangan kembali disimpan di folder bawaan."_s);
        QTRY_VERIFY(part<QLabel>(section, u"backupFolder"_s)->text().endsWith(u" (bawaan)"_s));
        QCOMPARE(f.setting(SettingKeys::kBackupFolder), QString());
    }

    // "Pulihkan" asks first ("Batal" changes nothing); confirmed, the data
    // of the backup comes back, the cart is emptied and the first screen
    // shows again.
    void restoreAsksThenShowsTheFirstScreen()
    {
        SettingsFixture f;
        f.navigator->setHomeFactory([] {
            auto *home = new QWidget;
            home->setObjectName(u"firstScreen"_s);
            return home;
        });
        sell(*f.context, 1, 2);
        (void)await(f.context->backupService().backUpNow());
        sell(*f.context, 3, 3);
        f.context->cart().addProduct({.productId = u"p1"_s, .name = u"Teh"_s, .price = 3000});
        StoreSettingsScreen *screen = f.openSettings();
        BackupSection *section = backupSectionOf(screen);
        waitListed(section);
        QCOMPARE(shownParts<QPushButton>(section, u"restoreBackup"_s).size(), 1);

        shownParts<QPushButton>(section, u"restoreBackup"_s).first()->click();
        QTRY_VERIFY(f.topDialog());
        QCOMPARE(f.topDialog()->objectName(), u"confirmDialog"_s);
        f.topDialog()->findChild<QPushButton *>(u"confirmCancel"_s)->click();
        QTRY_VERIFY(!f.topDialog());
        QVERIFY(f.settle());
        QCOMPARE(salesOf(f.context->database()), 3);

        shownParts<QPushButton>(section, u"restoreBackup"_s).first()->click();
        QTRY_VERIFY(f.topDialog());
        f.topDialog()->findChild<QPushButton *>(u"confirmAction"_s)->click();
        QTRY_COMPARE(f.navigator->currentScreen()->objectName(), u"firstScreen"_s);
        QCOMPARE(f.navigator->screenCount(), 1);
        QVERIFY(f.message().startsWith(u"Data berhasil dipulihkan dari cadangan "_s));
        QCOMPARE(salesOf(f.context->database()), 2);
        QVERIFY(f.context->cart().items().isEmpty());
        // The copy made just before the restore holds the third sale.
        const QStringList files =
            QDir(defaultFolder(f)).entryList({u"*-sebelum-pulihkan.sqlite"_s}, QDir::Files);
        QCOMPARE(files.size(), 1);
    }

    // A file in the folder that is not a backup of this program: refused
    // with the reason, the screen stays and the data is as it was.
    void refusedRestoreSaysWhy()
    {
        SettingsFixture f;
        sell(*f.context, 1, 1);
        QVERIFY(QDir().mkpath(defaultFolder(f)));
        {
            SQLite::Database other(
                QDir(defaultFolder(f)).filePath(u"warmika-2024-01-02.sqlite"_s).toStdString(),
                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            other.exec("CREATE TABLE catatan (isi TEXT)");
        }
        StoreSettingsScreen *screen = f.openSettings();
        BackupSection *section = backupSectionOf(screen);
        waitListed(section);
        shownParts<QPushButton>(section, u"restoreBackup"_s).first()->click();
        QTRY_VERIFY(f.topDialog());
        f.topDialog()->findChild<QPushButton *>(u"confirmAction"_s)->click();
        QTRY_COMPARE(f.message(), u"Gagal memulihkan: "_s + BackupFileCheck::notABackupMessage());
        QTRY_VERIFY(!section->isBusy());
        QVERIFY(f.navigator->isOnTop(screen));
        QCOMPARE(salesOf(f.context->database()), 1);
        QVERIFY(shownParts<QPushButton>(section, u"restoreBackup"_s).first()->isEnabled());
    }

    // From the keyboard: Tab from "Cadangkan Sekarang" goes down the list,
    // Space opens the question, Esc closes it.
    void keyboardAlone()
    {
        SettingsFixture f;
        (void)backupOn(f, QDateTime(QDate(2024, 8, 4), QTime(20, 15)));
        (void)backupOn(f, QDateTime(QDate(2024, 8, 5), QTime(8, 2)));
        StoreSettingsScreen *screen = f.openSettings();
        BackupSection *section = backupSectionOf(screen);
        waitListed(section);
        QCOMPARE(shownParts<QPushButton>(section, u"restoreBackup"_s).size(), 2);
        part<QPushButton>(section, u"backUpNow"_s)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(part<QPushButton>(section, u"backUpNow"_s), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 shownParts<QPushButton>(section, u"restoreBackup"_s).at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 shownParts<QPushButton>(section, u"restoreBackup"_s).at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(f.topDialog());
        QVERIFY(f.topDialog()->findChild<QLabel *>(QString(), Qt::FindChildrenRecursively));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!f.topDialog());
        QCOMPARE(QDir(defaultFolder(f)).entryList(QDir::Files).size(), 2);
    }

    // Pressed from the keyboard, "Cadangkan Sekarang" keeps the focus and the
    // page stays where it is while it runs: the next key never lands in a
    // field further up (the shop's name, its text selected).
    void backUpByKeysKeepsThePlace()
    {
        SettingsFixture f(QSize(1280, 800));
        sell(*f.context, 1, 2);
        StoreSettingsScreen *screen = f.openSettings();
        BackupSection *section = backupSectionOf(screen);
        waitListed(section);
        auto *scroll = screen->findChild<QScrollArea *>(u"settingsScroll"_s);
        QPushButton *backUp = part<QPushButton>(section, u"backUpNow"_s);
        backUp->setFocus(Qt::TabFocusReason);
        scroll->ensureWidgetVisible(backUp);
        const int place = scroll->verticalScrollBar()->value();
        QVERIFY(place > 0);

        WorkerHold hold(f.context->database());
        QTest::keyClick(backUp, Qt::Key_Space);
        QVERIFY(section->isBusy());
        QVERIFY(!backUp->isEnabled());
        QCOMPARE(QApplication::focusWidget(), backUp);
        QCOMPARE(scroll->verticalScrollBar()->value(), place);
        hold.release();
        QTRY_VERIFY(f.message().startsWith(u"Data berhasil dicadangkan ("_s));
        waitListed(section);
        QVERIFY(backUp->isEnabled());
        QCOMPARE(QApplication::focusWidget(), backUp);
        QCOMPARE(scroll->verticalScrollBar()->value(), place);
        // Typing now changes no field.
        QTest::keyClicks(QApplication::focusWidget(), u"x"_s);
        QVERIFY(f.settle());
        for (const QLineEdit *field : screen->findChildren<QLineEdit *>())
            QVERIFY2(!field->text().contains(u'x'), qPrintable(field->objectName()));
        // And Tab goes on down the list.
        QTest::keyClick(backUp, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 shownParts<QPushButton>(section, u"restoreBackup"_s).at(0));
    }

    // Tab from the busy button goes on as from any other.
    void tabLeavesTheBusyButton()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        BackupSection *section = backupSectionOf(screen);
        waitListed(section);
        QPushButton *backUp = part<QPushButton>(section, u"backUpNow"_s);
        backUp->setFocus(Qt::TabFocusReason);
        WorkerHold hold(f.context->database());
        QTest::keyClick(backUp, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), backUp);
        QTest::keyClick(backUp, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget());
        QVERIFY(QApplication::focusWidget() != backUp);
        QVERIFY(screen->isAncestorOf(QApplication::focusWidget()));
        hold.release();
        waitListed(section);
    }

    // A failed automatic backup is on the owner's drawer once, not at the
    // counter; the next time the drawer opens it is gone.
    void failureShownOnceOnTheDrawer()
    {
        SettingsFixture f;
        f.context->backupService().recordFailure(
            u"Folder tidak ditemukan: /media/kasir/FLASHDISK. Pasang kembali flashdisk-nya, "
            u"atau pilih folder lain di Pengaturan Toko."_s);
        {
            OwnerDrawer drawer(*f.context, *f.navigator, {});
            drawer.resize(304, 800);
            auto *notice = drawer.findChild<QLabel *>(u"drawerBackupFailure"_s);
            QVERIFY(notice);
            QVERIFY(notice->text().startsWith(u"Pencadangan otomatis "_s));
            QVERIFY(notice->text().contains(u"/media/kasir/FLASHDISK"_s));
            drawer.show();
            QVERIFY(settleScreen(&drawer));
            QVERIFY(drawer.grab().save(shotPath(u"owner_drawer_backup_failure"_s)));
        }
        QVERIFY(f.settle());
        QCOMPARE(f.setting(SettingKeys::kBackupFailure), QString());
        OwnerDrawer again(*f.context, *f.navigator, {});
        QVERIFY(!again.findChild<QLabel *>(u"drawerBackupFailure"_s));
    }

    void screenshots()
    {
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            SettingsFixture f(size);
            QTemporaryDir stick;
            sell(*f.context, 1, 40);
            const QDate today(2024, 8, 5);
            for (int i = 18; i >= 0; --i)
                (void)backupOn(f, QDateTime(today.addDays(-i), QTime(20, 5 + i)));
            BackupRepository dated(f.context->database(), [] {
                return QDateTime(QDate(2024, 8, 5), QTime(14, 3, 12)).toUTC();
            });
            const BackupEntry before = await(dated.restore(
                QDir(defaultFolder(f)).filePath(BackupEntry::dailyFileName(today.addDays(-1)))));
            QFile file(before.path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime(today, QTime(14, 3)), QFileDevice::FileModificationTime);
            file.close();

            StoreSettingsScreen *screen = f.openSettings();
            BackupSection *section = backupSectionOf(screen);
            waitListed(section);
            // Scrolled once the list has its height, or the view cannot reach it.
            QVERIFY(settleScreen(f.navigator.get()));
            showSection(screen, section);
            QVERIFY(settleScreen(f.navigator.get()));
            const QString w = QString::number(size.width());
            QVERIFY(f.navigator->grab().save(shotPath(u"backup_section_"_s + w)));
            QVERIFY(section->grab().save(shotPath(u"backup_section_whole_"_s + w)));

            WorkerHold hold(f.context->database());
            part<QPushButton>(section, u"backUpNow"_s)->click();
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(f.navigator->grab().save(shotPath(u"backup_section_running_"_s + w)));
            hold.release();
            QTRY_VERIFY(f.message().startsWith(u"Data berhasil dicadangkan"_s));
            waitListed(section);

            shownParts<QPushButton>(section, u"restoreBackup"_s).at(2)->click();
            QTRY_VERIFY(f.topDialog());
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(f.navigator->grab().save(shotPath(u"backup_restore_confirm_"_s + w)));
            f.topDialog()->findChild<QPushButton *>(u"confirmCancel"_s)->click();
            QTRY_VERIFY(!f.topDialog());
        }
    }
};

QTEST_MAIN(TestBackupSection)
#include "tst_backup_section.moc"
