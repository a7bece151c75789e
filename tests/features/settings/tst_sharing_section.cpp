// "Komputer Toko" in the store settings over a real file: the shop's computers
// with their names, last contact and rows waiting, this computer named and
// its sharing turned off from the keyboard, refused rows shown with their
// reason and sent again.
#include "settings_fixture.h"

#include "data/db/tables/sync_state_table.h"
#include "data/providers/sync_status.h"
#include "data/repositories/sync_repository.h"
#include "features/settings/sharing_section.h"
#include "support/tea_sale.h"
#include "ui/app_theme.h"
#include "ui/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// The outbox calls must name the same shop as the join, so they all share this constant.
const QString kShop = u"4b8d6a52-0000-4000-8000-0000000000aa"_s;

// Runs a statement past the repositories and waits until it is done, so the next line can rely on
// it. The text goes in as it stands, without bound values.
void exec(AppContext &context, const QString &sql)
{
    await(context.database().run([sql](SQLite::Database &db) { db.exec(sql.toStdString()); }));
}

// Reads the first column of the first row, so the query must return one; COUNT(*) does even when
// nothing matches. The cast makes the lambda hand back a plain number instead of a column tied to
// its statement.
qint64 scalar(AppContext &context, const QString &sql)
{
    return await(context.database().run([sql](SQLite::Database &db) {
        return qint64(db.execAndGet(sql.toStdString()).getInt64());
    }));
}

// A file that joined the shop, with a second computer the server listed.
QString joinWithTwoComputers(AppContext &context)
{
    await(context.syncRepository().join(kShop, u"Kasir 1"_s, true));
    const QString own = await(context.settingsRepository().deviceId());
    // Has no WHERE and so changes each listed computer. It must run before the insert below, or
    // the second computer would lose its 12 waiting rows.
    exec(context, u"UPDATE sync_devices SET last_seen_at = 1767225600, rows_waiting = 0"_s);
    exec(context, u"INSERT INTO sync_devices (id, name, last_seen_at, rows_waiting, updated_at) "
                  u"VALUES ('other-till', 'Kasir Belakang', 1767229200, 12, 1767229200)"_s);
    return own;
}

// Null if the screen has no such section; only the listing test checks for it.
SharingSection *sharingOf(StoreSettingsScreen *screen)
{
    return screen->findChild<SharingSection *>();
}

// The section's place is measured inside the scrolled page, so the current scroll position does
// not matter. At y = 500 the bar is set to 488, leaving 12 pixels above; the bar itself limits
// values outside its range.
void bringIntoView(StoreSettingsScreen *screen, QWidget *section)
{
    auto *scroll = screen->findChild<QScrollArea *>(u"settingsScroll"_s);
    scroll->verticalScrollBar()->setValue(section->mapTo(scroll->widget(), QPoint(0, 0)).y() - 12);
}

// Collects the text of each label sharing an object name, at any depth and hidden ones too.
// Callers compare whole lists, so the order in which the labels are found counts.
QStringList texts(QWidget *parent, const QString &name)
{
    QStringList out;
    for (const QLabel *label : parent->findChildren<QLabel *>(name))
        out << label->text();
    return out;
}

} // namespace

class TestSharingSection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // The width sets the size of the window and also ends up in the picture's file name, so the
    // two runs do not overwrite each other.
    void theShopsComputersAreListed_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 480;
    }

    void theShopsComputersAreListed()
    {
        QFETCH(int, width);
        SettingsFixture f({width, 800});
        // The shop is joined before the screen opens, so the section finds both computers when it
        // loads.
        joinWithTwoComputers(*f.context);
        StoreSettingsScreen *screen = f.openSettings();
        SharingSection *section = sharingOf(screen);
        QVERIFY(section);
        // The section stays out of the form's save: its changes take effect by themselves, as the
        // next test shows without pressing the save button.
        QVERIFY(!section->savesWithForm());
        // The list loads after the screen is open, so the state, the devices and the labels are
        // each waited for.
        QTRY_VERIFY(section->isListed());
        QTRY_COMPARE(section->devices().size(), 2);
        QTRY_COMPARE(texts(section, u"deviceName"_s),
                     (QStringList{u"Kasir 1 (komputer ini)"_s, u"Kasir Belakang"_s}));
        const QStringList waiting = texts(section, u"deviceWaiting"_s);
        // None waiting is put in words, while 12 is shown as a count.
        QCOMPARE(waiting, (QStringList{u"Semua terkirim"_s, u"12 baris menunggu"_s}));
        // Only the beginning is compared, as the rest depends on how the time of contact is
        // worded.
        for (const QString &seen : texts(section, u"deviceSeen"_s))
            QVERIFY2(seen.startsWith(u"Terakhir terlihat "_s), qPrintable(seen));
        // The switch becoming enabled is the sign that this computer's own state has arrived; the
        // checks after it are made once, without waiting.
        QTRY_VERIFY(section->sharingSwitch()->isEnabled());
        QVERIFY(section->sharingSwitch()->isChecked());
        QCOMPARE(section->nameField()->text(), u"Kasir 1"_s);
        // The state as the title bars say it.
        QCOMPARE(section->statusText()->text(), f.context->syncStatus().value().text());

        bringIntoView(screen, section);
        QVERIFY(settleScreen(f.navigator.get()));
        QVERIFY(f.navigator->grab().save(shotPath(u"sharing_section_%1"_s.arg(width))));
    }

    // From the keyboard: the name typed and Enter, the switch with Space.
    void thisComputerIsNamedAndItsSharingTurnedOff()
    {
        SettingsFixture f;
        const QString own = joinWithTwoComputers(*f.context);
        StoreSettingsScreen *screen = f.openSettings();
        SharingSection *section = sharingOf(screen);
        // Typing starts only when the section is ready for changes.
        QTRY_VERIFY(section->sharingSwitch()->isEnabled());

        QLineEdit *name = section->nameField();
        name->setFocus();
        // Selects the old name so that the typed one replaces it; otherwise the text would be
        // added to "Kasir 1".
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, u"Kasir Depan"_s);
        QTest::keyClick(name, Qt::Key_Return);
        // The identity is read afresh on each try, so this waits for the stored name and not for
        // what the field shows.
        QTRY_COMPARE(await(f.context->syncRepository().identity()).deviceName, u"Kasir Depan"_s);
        QTRY_VERIFY(texts(section, u"deviceName"_s).contains(u"Kasir Depan (komputer ini)"_s));
        // The new name must also reach this computer's row in the device list, found by its own
        // id.
        QCOMPARE(scalar(*f.context,
                        u"SELECT COUNT(*) FROM sync_devices WHERE id = '%1' AND name = 'Kasir "
                        u"Depan'"_s.arg(own)),
                 1);

        // An empty name is refused with a message and changes nothing.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClick(name, Qt::Key_Return);
        // Once the message is there the refusal has been decided, so the stored name can be
        // compared straight away.
        QTRY_COMPARE(f.navigator->findChild<FloatingMessage *>(u"floatingMessage"_s)->text(),
                     u"Nama komputer tidak boleh kosong."_s);
        QCOMPARE(await(f.context->syncRepository().identity()).deviceName, u"Kasir Depan"_s);

        ToggleSwitch *sharing = section->sharingSwitch();
        // Tab must be able to reach the switch, or it could not be used from the keyboard;
        // setFocus alone would not show that.
        QVERIFY(sharing->focusPolicy() & Qt::TabFocus);
        sharing->setFocus();
        QTest::keyClick(sharing, Qt::Key_Space);
        // The stored value is waited for before the second press, so turning sharing off and on
        // again are two separate changes.
        QTRY_VERIFY(!await(f.context->syncRepository().identity()).sharing);
        QTest::keyClick(sharing, Qt::Key_Space);
        QTRY_VERIFY(await(f.context->syncRepository().identity()).sharing);
    }

    // Refused rows stand with their reason; "Kirim Ulang" puts them back.
    void refusedRowsAreShownAndSentAgain()
    {
        SettingsFixture f;
        joinWithTwoComputers(*f.context);
        // The sale has to come first: it puts the rows into the outbox from which the window is
        // taken.
        sellTea(f.context->saleRepository(), u"INV-1"_s);
        const SyncRepository::OutWindow window =
            await(f.context->syncRepository().nextWindow(kShop, 10));
        // Plays the part of a server that refused the row. The row is passed as one of
        // "transactions", so the sale's own row has to be the first in the window.
        await(f.context->syncRepository().setAside(kShop, u"transactions"_s,
                                                   window.groups.first().rows.first(), 409,
                                                   u"23505"_s, u"duplicate key value"_s));
        StoreSettingsScreen *screen = f.openSettings();
        SharingSection *section = sharingOf(screen);
        QTRY_COMPARE(section->refusals().size(), 1);
        const QStringList refused = texts(section, u"refusedRow"_s);
        QCOMPARE(refused.size(), 1);
        // The table appears under the owner's word for it. The part between this beginning and the
        // reason is left unchecked.
        QVERIFY2(refused.first().startsWith(u"Penjualan · "_s), qPrintable(refused.first()));
        QVERIFY(refused.first().endsWith(u": duplicate key value"_s));
        QVERIFY(section->retryButton()->isVisible());
        bringIntoView(screen, section);
        QVERIFY(settleScreen(f.navigator.get()));
        QVERIFY(f.navigator->grab().save(shotPath(u"sharing_section_refused"_s)));

        section->retryButton()->setFocus();
        QTest::keyClick(section->retryButton(), Qt::Key_Space);
        QTRY_VERIFY(section->refusals().isEmpty());
        // With nothing refused the whole block disappears, not just its rows.
        QTRY_VERIFY(!section->findChild<QWidget *>(u"refusedRows"_s)->isVisible());
        // The row is back in the outbox exactly once, neither lost nor doubled by being sent
        // again.
        QCOMPARE(scalar(*f.context,
                        u"SELECT COUNT(*) FROM sync_outbox WHERE table_name = 'transactions'"_s),
                 1);
    }
};

// Supplies main() with the QApplication that initTestCase and the widgets rely on.
QTEST_MAIN(TestSharingSection)
#include "tst_sharing_section.moc"
