// Cashier management and the owner PIN block over a real file: the warning
// while the owner has no PIN, the rows and their menus, the dialogs and what
// they store, failed writes that keep the dialog as typed, the keyboard, and
// pictures of every screen and dialog for a look by eye.
#include "core/pin_hash.h"
#include "data/db/tables/cashiers_table.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/settings_table.h"
#include "data/db/text_limits.h"
#include "data/providers/app_context.h"
#include "data/providers/computed_flag.h"
#include "data/repositories/cashier_repository.h"
#include "data/repositories/settings_repository.h"
#include "features/people/cashier_management_screen.h"
#include "features/people/owner_pin_section.h"
#include "support/await_future.h"
#include "support/barrier.h"
#include "support/refused_writes.h"
#include "support/screen_parts.h"
#include "support/screenshot.h"
#include "ui/app_theme.h"
#include "ui/dialog_card.h"
#include "ui/floating_add_button.h"
#include "ui/floating_message.h"
#include "ui/form_field.h"
#include "ui/navigator.h"
#include "ui/pin_field.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// The test window over a plain home screen.
struct Fixture : WindowFixture
{
    // The size goes straight to the window, so a test picks the wide or the narrow layout here;
    // without an argument it gets the wide one.
    explicit Fixture(QSize size = {1280, 800})
        : WindowFixture({.size = size})
    {
    }

    CashierRepository &cashiers() { return context->cashierRepository(); }
    SettingsRepository &settings() { return context->settingsRepository(); }

    // Stores the PIN through the repository and waits for the write. The flag must then be marked
    // stale by hand, because screens that are already open learn from it whether a PIN exists; the
    // order matters, since a flag computed again before the write would still see the old state.
    void ownerPin(const QString &pin)
    {
        await(settings().setOwnerPin(pin));
        context->ownerPinSet().markStale();
    }

    // Hands back the screen only once it is on top and has settled, so that tests can look for its
    // parts at once. It throws where a test would use QVERIFY, because that macro leaves with a
    // bare return and cannot stand in a function that returns a value.
    CashierManagementScreen *openManagement()
    {
        auto *screen = new CashierManagementScreen(*context, *navigator);
        navigator->push(screen);
        if (!QTest::qWaitFor([&] { return navigator->isOnTop(screen) && settleScreen(screen); },
                             kWaitMs) ||
            !settle())
            throw std::runtime_error("the cashier screen did not come on top");
        return screen;
    }

    // A plain screen with the owner PIN block, as the store settings hold it.
    OwnerPinSection *openPinBlock()
    {
        // The block becomes a child of this plain host, which stands in the navigator like any
        // other screen. The block's own dialogs need the navigator too, so it is passed on as
        // well.
        auto *screen = new QWidget;
        screen->setObjectName(u"pinBlockHost"_s);
        auto *column = new QVBoxLayout(screen);
        column->setContentsMargins(16, 16, 16, 16);
        auto *block = new OwnerPinSection(*context, *navigator, screen);
        column->addWidget(block);
        // The stretch takes up the spare height, so the block keeps its natural size at the top.
        column->addStretch(1);
        navigator->push(screen);
        if (!QTest::qWaitFor([&] { return navigator->isOnTop(screen); }, kWaitMs))
            throw std::runtime_error("the owner PIN block did not come on top");
        return block;
    }

    // The stored row, as the file has it.
    std::optional<Cashier> row(const QString &name)
    {
        // The name is captured by value, so the job holds its own copy while it runs. The query
        // has no condition on deletion, so a removed cashier is still found here although the list
        // no longer shows the row; toggleAndRemove() relies on that.
        return await(context->database().run([name](SQLite::Database &db) {
            // A table name cannot be a bound parameter in SQL, so it is joined into the text,
            // while the name to look for is bound. SELECT * gives Cashier::fromRow the whole row.
            SQLite::Statement st(db, std::string("SELECT * FROM ") + CashiersTable::kName +
                                         " WHERE name = ?");
            st.bind(1, name.toStdString());
            // No match gives an empty optional. With several rows of one name only the first would
            // be read, so the tests keep names distinct within one shop.
            return st.executeStep() ? std::optional<Cashier>(Cashier::fromRow(st)) : std::nullopt;
        }));
    }
};

// Looks a child up by object name and type. The result is null for a missing dialog, an unknown
// name or a child of another type; ownerPinBlock() uses that null to show that a field is absent.
template <typename T = QLineEdit>
T *field(QWidget *dialog, const QString &name)
{
    return dialog ? dialog->findChild<T *>(name) : nullptr;
}

QPushButton *button(QWidget *dialog, const QString &name)
{
    return dialog ? dialog->findChild<QPushButton *>(name) : nullptr;
}

// An empty string stands for "no dialog" as well as "no title", so a QTRY_COMPARE can ask again
// and again while the dialog is still opening.
QString titleOf(QWidget *dialog)
{
    auto *title = dialog ? dialog->findChild<QLabel *>(u"dialogTitle"_s) : nullptr;
    return title ? title->text() : QString();
}

// The rows' menu buttons, in list order.
QList<QToolButton *> menuButtons(const CashierManagementScreen *screen)
{
    // Takes one button from each row on show. The other list helpers build on this, so an index
    // into this list is also the index of the row.
    QList<QToolButton *> buttons;
    for (QWidget *row : shownParts(screen, u"cashierRow"_s))
        buttons << part<QToolButton>(row, u"cashierMenu"_s);
    return buttons;
}

QStringList rowNames(CashierManagementScreen *screen)
{
    // Goes from each menu button up to its parent and looks for the name label there. This holds
    // only as long as the button sits directly in the row widget, not in a nested container
    // without the label.
    QStringList names;
    for (QToolButton *menu : menuButtons(screen))
        names << menu->parentWidget()->findChild<QLabel *>(u"cashierName"_s)->text();
    return names;
}

QString rowStatus(CashierManagementScreen *screen, const QString &name)
{
    // An unknown name gives a marker text in place of a crash, so a polling comparison can wait
    // for a row still to come, and a failure shows what was wrong.
    for (QToolButton *menu : menuButtons(screen)) {
        QWidget *row = menu->parentWidget();
        if (row->findChild<QLabel *>(u"cashierName"_s)->text() == name)
            return row->findChild<QLabel *>(u"cashierStatus"_s)->text();
    }
    return u"<no row>"_s;
}

void triggerEntry(QMenu *menu, const QString &objectName)
{
    // Finds the entry by object name because the visible text of the toggle changes with the
    // cashier's state. The action is triggered without showing the menu; a name that matches
    // nothing triggers nothing, and the test then fails for want of a dialog.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == objectName) {
            action->trigger();
            break;
        }
    }
    menu->close();
}

} // namespace

// Each test builds its own Fixture, so PINs and cashiers of one test do not reach the next, and
// the tests can be run singly. The usual path is to write through a repository or a dialog, poll
// the screen with QTRY macros until it follows, then read the stored row back to see that file and
// screen agree.
class TestCashierManagement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // Without an owner PIN nobody can be added, and the strip says where to
    // make one; once a PIN exists the strip goes and adding works.
    void addingWaitsForTheOwnerPin()
    {
        Fixture f;
        CashierManagementScreen *screen = f.openManagement();
        // The strip depends on a flag that is worked out in the background, so its appearance is
        // polled. Once it shows, the state of the button can be checked without waiting.
        QTRY_VERIFY(part<QWidget>(screen, u"pinWarning"_s)->isVisible());
        QCOMPARE(part<QWidget>(screen, u"pinWarning"_s)
                     ->findChild<QLabel *>(u"pinWarningText"_s)
                     ->text(),
                 u"PIN Pemilik belum diset! Kasir baru tidak bisa ditambahkan hingga Pemilik "
                 u"memiliki PIN. Pergi ke Pengaturan Toko › Keamanan."_s);
        QVERIFY(!part<FloatingAddButton>(screen, u"addButton"_s)->isEnabled());
        QCOMPARE(part<FloatingAddButton>(screen, u"addButton"_s)->toolTip(),
                 u"Set PIN Pemilik terlebih dahulu"_s);
        // Two ways in are tried: a click on the disabled button, and a direct call that goes round
        // the button. The second shows that addCashier() checks for the PIN itself. Settling first
        // gives a dialog opened by mistake the time to appear.
        QTest::mouseClick(part<FloatingAddButton>(screen, u"addButton"_s), Qt::LeftButton);
        screen->addCashier();
        QVERIFY(f.settle());
        QVERIFY(!f.topDialog());

        // The PIN is set while the screen is open, so what follows shows that the screen takes up
        // the change without being opened again.
        f.ownerPin(u"2468"_s);
        QTRY_VERIFY(!part<QWidget>(screen, u"pinWarning"_s)->isVisible());
        QVERIFY(part<FloatingAddButton>(screen, u"addButton"_s)->isEnabled());
        QCOMPARE(part<FloatingAddButton>(screen, u"addButton"_s)->toolTip(), u"Tambah Kasir"_s);
        QTest::mouseClick(part<FloatingAddButton>(screen, u"addButton"_s), Qt::LeftButton);
        QTRY_COMPARE(titleOf(f.topDialog()), u"Tambah Kasir"_s);
    }

    void listStates()
    {
        Fixture f;
        f.ownerPin(u"2468"_s);
        CashierManagementScreen *screen = f.openManagement();
        QTRY_VERIFY(part<QWidget>(screen, u"cashiersEmpty"_s)->isVisible());
        // The two texts are looked for among all labels of the empty state, so their order and any
        // further labels do not matter.
        const QList<QLabel *> texts =
            part<QWidget>(screen, u"cashiersEmpty"_s)->findChildren<QLabel *>();
        QStringList shown;
        for (QLabel *label : texts)
            shown << label->text();
        QVERIFY(shown.contains(u"Belum ada profil kasir."_s));
        QVERIFY(shown.contains(u"Tap tombol + untuk menambahkan kasir baru."_s));

        // Budi is made first and Ani second, yet Ani is expected on top, so the list does not
        // simply follow the order of creation. The rows are also polled with no call to refresh:
        // the open screen has to follow the writes by itself.
        await(f.cashiers().createCashier(u"Budi"_s, u"1111"_s));
        const QString ani = await(f.cashiers().createCashier(u"Ani"_s, u"2222"_s));
        await(f.cashiers().setActive(ani, false));
        QTRY_COMPARE(rowNames(screen), (QStringList{u"Ani"_s, u"Budi"_s}));
        QTRY_COMPARE(rowStatus(screen, u"Ani"_s), u"Nonaktif"_s);
        QCOMPARE(rowStatus(screen, u"Budi"_s), u"Aktif"_s);
        QCOMPARE(menuButtons(screen).constFirst()->toolTip(), u"Menu"_s);

        // The menu's entries, in order, for an inactive and an active cashier.
        for (const auto &[name, toggle] :
             {std::pair{u"Ani"_s, u"Aktifkan"_s}, std::pair{u"Budi"_s, u"Nonaktifkan"_s}}) {
            // The menu is built from the record handed in, so the row is read afresh to carry the
            // current active state. Ani, inactive, must get "Aktifkan" and Budi, active,
            // "Nonaktifkan".
            QMenu *menu = screen->menuFor(f.row(name).value());
            QStringList entries;
            // A separator has no text of its own, so a dash takes its place in the list. The
            // comparison then also fixes where the separator stands, just before "Hapus".
            for (QAction *action : menu->actions())
                entries << (action->isSeparator() ? u"—"_s : action->text());
            QCOMPARE(entries,
                     (QStringList{u"Edit Nama"_s, u"Reset PIN"_s, toggle, u"—"_s, u"Hapus"_s}));
            delete menu;
        }
    }

    void addDialogChecksItsFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("stored"); // empty: "Simpan" stays disabled
        // Three blanks are typed text but leave nothing after trimming. The PIN pair in this row
        // is valid, so the name alone keeps "Simpan" disabled.
        QTest::newRow("blank name") << u"   "_s << u"1234"_s << u"1234"_s << QString();
        QTest::newRow("three digits") << u"Rina"_s << u"123"_s << u"123"_s << QString();
        QTest::newRow("repeat differs") << u"Rina"_s << u"1234"_s << u"1235"_s << QString();
        // The repeat begins with the whole PIN and has one digit more, so a comparison of the
        // first four digits only would wrongly pass this row.
        QTest::newRow("repeat longer") << u"Rina"_s << u"1234"_s << u"12345"_s << QString();
        QTest::newRow("four digits") << u"Rina"_s << u"1234"_s << u"1234"_s << u"Rina"_s;
        // "  rina sari " loses its outer blanks and each word gets a capital. The PIN begins with
        // 0, which would be lost if it were ever handled as a number.
        QTest::newRow("trimmed, capitalised")
            << u"  rina sari "_s << u"098765"_s << u"098765"_s << u"Rina Sari"_s;
        // The typed name is 50 characters over the limit. What is stored has exactly the limit:
        // one capital R and the limit less one of small r, so the excess is cut off and the save
        // is not refused.
        QTest::newRow("a name past the limit")
            << QString(TextLimits::kCashierName + 50, u'r') << u"1234"_s << u"1234"_s
            << u"R"_s + QString(TextLimits::kCashierName - 1, u'r');
    }

    // "Simpan" only for a name and a PIN of four or more digits typed twice;
    // Enter in "Ulangi PIN" saves, and the new row shows at once.
    void addDialogChecksItsFields()
    {
        // An empty "stored" marks a row that must be refused; otherwise it is the name expected in
        // the list and in the file. The same steps are typed for both kinds.
        QFETCH(QString, name);
        QFETCH(QString, pin);
        QFETCH(QString, repeat);
        QFETCH(QString, stored);
        Fixture f;
        f.ownerPin(u"2468"_s);
        CashierManagementScreen *screen = f.openManagement();
        QTRY_VERIFY(part<FloatingAddButton>(screen, u"addButton"_s)->isEnabled());
        screen->addCashier();
        QWidget *dialog = f.waitForDialog();
        QVERIFY(dialog);
        // The cursor starts in "Nama"; Enter moves on to the PIN fields.
        QTRY_COMPARE(QApplication::focusWidget(), field(dialog, u"cashierName"_s));
        // Keys go to whichever widget has the focus, not to a field by name, so this also tests
        // the way Enter moves through the form. A wrong stop would put the digits in the wrong
        // field.
        QTest::keyClicks(QApplication::focusWidget(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field(dialog, u"cashierPin"_s));
        QTest::keyClicks(QApplication::focusWidget(), pin);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field(dialog, u"cashierPinRepeat"_s));
        QTest::keyClicks(QApplication::focusWidget(), repeat);
        // The button is checked before the last Enter, and Enter is then pressed for refused rows
        // too: it must not get past a disabled "Simpan".
        QCOMPARE(button(dialog, u"saveButton"_s)->isEnabled(), !stored.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (stored.isEmpty()) {
            // Nothing is expected to happen, so there is no event to wait for. Settling lets a
            // save started by mistake finish before the dialog and the list are checked.
            QVERIFY(f.settle());
            QCOMPARE(f.topDialog(), dialog);
            QCOMPARE(await(f.cashiers().verifyPin(u"x"_s, pin)), false);
            QVERIFY(rowNames(screen).isEmpty());
            return;
        }
        QTRY_VERIFY(!f.topDialog());
        // The list is compared with the stored form of the name, not the typed one: "  rina sari "
        // has to come back as "Rina Sari".
        QTRY_COMPARE(rowNames(screen), QStringList{stored});
        const Cashier made = f.row(stored).value();
        QVERIFY(made.active);
        // The row holds a hash and not the digits, so the typed PIN is hashed again for the
        // comparison.
        QCOMPARE(made.pinHash, hashPin(pin));
        QCOMPARE(f.message(), QString()); // the row is the answer
    }

    // The same name again (blanks around it aside) writes nothing.
    void renameWritesOnlyAChange()
    {
        Fixture f;
        await(f.cashiers().createCashier(u"Rina"_s, u"1234"_s));
        CashierManagementScreen *screen = f.openManagement();
        QTRY_COMPARE(rowNames(screen), QStringList{u"Rina"_s});
        // This snapshot gives the time of the last change and the id, which the checks below
        // compare with the row after each rename.
        const Cashier before = f.row(u"Rina"_s).value();

        screen->editName(before);
        QWidget *dialog = f.waitForDialog();
        QCOMPARE(titleOf(dialog), u"Edit Nama Kasir"_s);
        auto *name = field(dialog, u"cashierName"_s);
        QCOMPARE(name->text(), u"Rina"_s);
        QTRY_COMPARE(QApplication::focusWidget(), name);
        // The padded name trims back to the stored "Rina". Enter must close the dialog as if saved
        // while leaving the row alone.
        name->setText(u"  Rina "_s);
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!f.topDialog());
        // Settle before reading the row: a write still on its way would otherwise be missed, and
        // the unchanged time would prove nothing.
        QVERIFY(f.settle());
        QCOMPARE(f.row(u"Rina"_s)->updatedAt, before.updatedAt);

        // The old snapshot can be used again because the first attempt changed nothing in the row.
        screen->editName(before);
        dialog = f.waitForDialog();
        name = field(dialog, u"cashierName"_s);
        name->clear();
        QVERIFY(!button(dialog, u"saveButton"_s)->isEnabled());
        QTest::keyClicks(name, u"rina sari"_s);
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(rowNames(screen), QStringList{u"Rina Sari"_s});
        // The same id shows that the row was renamed in place, not replaced by a new one.
        QCOMPARE(f.row(u"Rina Sari"_s)->id, before.id);
    }

    void resetPinNeedsNoOldPin()
    {
        Fixture f;
        await(f.cashiers().createCashier(u"Rina"_s, u"1234"_s));
        CashierManagementScreen *screen = f.openManagement();
        QTRY_COMPARE(rowNames(screen), QStringList{u"Rina"_s});
        // The id is kept from here on, because verifyPin() takes the cashier's id and not the
        // name.
        const Cashier rina = f.row(u"Rina"_s).value();
        screen->resetPin(rina);
        QWidget *dialog = f.waitForDialog();
        QCOMPARE(titleOf(dialog), u"Reset PIN — Rina"_s);
        QTRY_COMPARE(QApplication::focusWidget(), field(dialog, u"newPin"_s));
        QTest::keyClicks(field(dialog, u"newPin"_s), u"5678"_s);
        // The repeat is typed in two goes. After "567" it is only the beginning of "5678", so the
        // button must stay disabled; the added "8" completes the match and enables it.
        QTest::keyClicks(field(dialog, u"repeatPin"_s), u"567"_s);
        QVERIFY(!button(dialog, u"resetPinButton"_s)->isEnabled());
        QTest::keyClicks(field(dialog, u"repeatPin"_s), u"8"_s);
        QVERIFY(button(dialog, u"resetPinButton"_s)->isEnabled());
        QTest::keyClick(field(dialog, u"repeatPin"_s), Qt::Key_Return);
        QTRY_COMPARE(f.message(), u"PIN Rina berhasil direset."_s);
        QVERIFY(!f.topDialog());
        // Both checks are needed: the first shows that the new PIN was stored, the second that the
        // old one no longer opens the profile.
        QCOMPARE(await(f.cashiers().verifyPin(rina.id, u"5678"_s)), true);
        QCOMPARE(await(f.cashiers().verifyPin(rina.id, u"1234"_s)), false);
    }

    // Deactivating and activating ask first; removing asks, and the row goes
    // for good while the file keeps it.
    void toggleAndRemove()
    {
        Fixture f;
        await(f.cashiers().createCashier(u"Rina"_s, u"1234"_s));
        CashierManagementScreen *screen = f.openManagement();
        QTRY_COMPARE(rowNames(screen), QStringList{u"Rina"_s});

        // The row is read again for every menu in this test. An older record would carry the
        // earlier active state, and the menu and the question would be built for the wrong
        // direction.
        triggerEntry(screen->menuFor(f.row(u"Rina"_s).value()), u"toggleActive"_s);
        QWidget *dialog = f.waitForDialog();
        QCOMPARE(titleOf(dialog), u"Nonaktifkan Kasir?"_s);
        QStringList texts;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        // On failure all texts of the dialog are printed, joined by bars, so a changed wording can
        // be seen from the test output.
        QVERIFY2(texts.contains(u"Yakin ingin nonaktifkan \"Rina\"? Kasir tidak bisa login "
                                u"hingga diaktifkan lagi."_s),
                 qPrintable(texts.join(u" | "_s)));
        QCOMPARE(button(dialog, u"confirmAction"_s)->text(), u"Nonaktifkan"_s);
        // Cancel first: after settling, the row must still be active, so the question alone writes
        // nothing.
        QTest::mouseClick(button(dialog, u"confirmCancel"_s), Qt::LeftButton);
        QVERIFY(f.settle());
        QCOMPARE(rowStatus(screen, u"Rina"_s), u"Aktif"_s);

        triggerEntry(screen->menuFor(f.row(u"Rina"_s).value()), u"toggleActive"_s);
        QTest::mouseClick(button(f.waitForDialog(), u"confirmAction"_s), Qt::LeftButton);
        QTRY_COMPARE(rowStatus(screen, u"Rina"_s), u"Nonaktif"_s);

        // The same entry now leads to the opposite question, because the row read back is
        // inactive.
        triggerEntry(screen->menuFor(f.row(u"Rina"_s).value()), u"toggleActive"_s);
        dialog = f.waitForDialog();
        QCOMPARE(titleOf(dialog), u"Aktifkan Kasir?"_s);
        texts.clear();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(u"Yakin ingin aktifkan \"Rina\"? Kasir bisa login kembali."_s));
        QTest::mouseClick(button(dialog, u"confirmAction"_s), Qt::LeftButton);
        QTRY_COMPARE(rowStatus(screen, u"Rina"_s), u"Aktif"_s);

        triggerEntry(screen->menuFor(f.row(u"Rina"_s).value()), u"delete"_s);
        dialog = f.waitForDialog();
        QCOMPARE(titleOf(dialog), u"Hapus profil kasir?"_s);
        texts.clear();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(
            u"Profil \"Rina\" akan dihapus permanen & tidak bisa dipakai login lagi."_s));
        QCOMPARE(button(dialog, u"confirmAction"_s)->text(), u"Hapus"_s);
        QTest::mouseClick(button(dialog, u"confirmAction"_s), Qt::LeftButton);
        // Rina was the only cashier, so the empty state comes back once she is removed.
        QTRY_VERIFY(part<QWidget>(screen, u"cashiersEmpty"_s)->isVisible());
        // Removal only sets a time of deletion. The row is still in the file and is found because
        // row() does not leave out deleted cashiers.
        QVERIFY(f.row(u"Rina"_s)->deletedAt.has_value());
    }

    // A write that meets a full disk says so; the dialog stays as typed and
    // the next try stores it.
    void failedWritesSaySoAndKeepTheDialog()
    {
        // The owner PIN is stored and the button enabled before any refusal is set up, so the only
        // thing that can fail is the cashier write itself. The test then goes through add, rename
        // and delete, each with its own message.
        Fixture f;
        f.ownerPin(u"2468"_s);
        CashierManagementScreen *screen = f.openManagement();
        QTRY_VERIFY(part<FloatingAddButton>(screen, u"addButton"_s)->isEnabled());
        refuseWrites(f.context->database(), {.table = CashiersTable::kName,
                                             .on = "INSERT",
                                             .message = u"database or disk is full"_s});
        screen->addCashier();
        QWidget *dialog = f.waitForDialog();
        QTest::keyClicks(field(dialog, u"cashierName"_s), u"Rina"_s);
        QTest::keyClicks(field(dialog, u"cashierPin"_s), u"1234"_s);
        QTest::keyClicks(field(dialog, u"cashierPinRepeat"_s), u"1234"_s);
        QTest::mouseClick(button(dialog, u"saveButton"_s), Qt::LeftButton);
        // The message is a fixed beginning followed by the database's own text, so the two parts
        // are checked apart.
        QTRY_VERIFY(f.message().startsWith(u"Gagal menambah kasir: "_s));
        QVERIFY(f.message().contains(u"disk is full"_s));
        QCOMPARE(f.topDialog(), dialog);
        QCOMPARE(field(dialog, u"cashierName"_s)->text(), u"Rina"_s);
        QCOMPARE(field(dialog, u"cashierPinRepeat"_s)->text(), u"1234"_s);
        // The button is polled because it may become usable a little after the message appears.
        // Without it the user could not try again from this dialog.
        QTRY_VERIFY(button(dialog, u"saveButton"_s)->isEnabled());
        QCOMPARE(button(dialog, u"saveButton"_s)->text(), u"Simpan"_s);
        QVERIFY(button(dialog, u"cancelButton"_s)->isEnabled());
        QVERIFY(!f.row(u"Rina"_s));

        // With writes allowed again a single click is enough. Nothing is typed a second time, so
        // the dialog must have kept its fields and be ready for another save.
        allowWrites(f.context->database());
        QTest::mouseClick(button(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!f.topDialog());
        QTRY_COMPARE(rowNames(screen), QStringList{u"Rina"_s});

        // Changes to a row: the same.
        refuseWrites(f.context->database(), {.table = CashiersTable::kName,
                                             .on = "UPDATE",
                                             .message = u"database or disk is full"_s});
        // Only updates are refused from here on, so Rina's row can be read but not changed.
        screen->editName(f.row(u"Rina"_s).value());
        dialog = f.waitForDialog();
        field(dialog, u"cashierName"_s)->setText(u"Rina Sari"_s);
        QTest::mouseClick(button(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.message().startsWith(u"Gagal mengubah nama kasir: "_s));
        QCOMPARE(f.topDialog(), dialog);
        QCOMPARE(field(dialog, u"cashierName"_s)->text(), u"Rina Sari"_s);
        // The rename is given up, so the row keeps the name "Rina", by which the next step finds
        // it.
        QTest::mouseClick(button(dialog, u"cancelButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!f.topDialog());

        // Removal fails under a refusal of UPDATE because it marks the row and does not delete it.
        // The row must then still stand in the list.
        triggerEntry(screen->menuFor(f.row(u"Rina"_s).value()), u"delete"_s);
        QTest::mouseClick(button(f.waitForDialog(), u"confirmAction"_s), Qt::LeftButton);
        QTRY_VERIFY(f.message().startsWith(u"Gagal menghapus kasir: "_s));
        QCOMPARE(rowNames(screen), QStringList{u"Rina"_s});
    }

    // The owner PIN block: made, changed (a wrong old PIN keeps the old one)
    // and removed.
    void ownerPinBlock()
    {
        Fixture f;
        OwnerPinSection *block = f.openPinBlock();
        QTRY_COMPARE(part<QLabel>(block, u"ownerPinStatus"_s)->text(), u"Belum diset"_s);
        QCOMPARE(part<QLabel>(block, u"ownerPinExplanation"_s)->text(),
                 u"PIN belum diset. Pemilik bisa diakses siapa saja!"_s);
        QCOMPARE(part<QPushButton>(block, u"changeOwnerPin"_s)->text(), u"Buat PIN"_s);
        // isVisibleTo() asks whether the button would show if the block did, so the answer does
        // not depend on the state of the window around it.
        QVERIFY(!part<QPushButton>(block, u"clearOwnerPin"_s)->isVisibleTo(block));

        QTest::mouseClick(part<QPushButton>(block, u"changeOwnerPin"_s), Qt::LeftButton);
        QWidget *dialog = f.waitForDialog();
        QCOMPARE(titleOf(dialog), u"Buat PIN Pemilik"_s);
        // While no PIN exists there is nothing to prove, so the dialog has no field for the old
        // one.
        QVERIFY(!field(dialog, u"oldPin"_s));
        QTRY_COMPARE(QApplication::focusWidget(), field(dialog, u"newPin"_s));
        QTest::keyClicks(field(dialog, u"newPin"_s), u"2468"_s);
        // Enter moves from the new PIN to its repeat, the digits go to the field that now has the
        // focus, and the second Enter saves.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), u"2468"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.message(), u"PIN Pemilik berhasil dibuat."_s);
        QTRY_COMPARE(part<QLabel>(block, u"ownerPinStatus"_s)->text(), u"Aktif"_s);
        QCOMPARE(part<QLabel>(block, u"ownerPinExplanation"_s)->text(),
                 u"PIN melindungi akses mode Pemilik di layar pilih pengguna."_s);
        QCOMPARE(part<QPushButton>(block, u"changeOwnerPin"_s)->text(), u"Ganti PIN"_s);
        QVERIFY(part<QPushButton>(block, u"clearOwnerPin"_s)->isVisibleTo(block));
        QCOMPARE(await(f.settings().verifyOwnerPin(u"2468"_s)), true);

        // A wrong old PIN: the complaint under its field, the old PIN stays.
        QTest::mouseClick(part<QPushButton>(block, u"changeOwnerPin"_s), Qt::LeftButton);
        dialog = f.waitForDialog();
        QCOMPARE(titleOf(dialog), u"Ganti PIN Pemilik"_s);
        // The PIN input and the form field around its complaint are two objects with names of
        // their own: digits go into "oldPin", the error text is read from "oldPinField".
        auto *old = field<PinField>(dialog, u"oldPin"_s);
        QTRY_COMPARE(QApplication::focusWidget(), old);
        QTest::keyClicks(old, u"1111"_s);
        QTest::keyClicks(field(dialog, u"newPin"_s), u"97531"_s);
        QTest::keyClicks(field(dialog, u"repeatPin"_s), u"97531"_s);
        // All three fields are filled and the new pair matches, so the dialog lets the save start.
        // That 1111 is not the old PIN only comes out when it is compared with the stored one.
        QTest::keyClick(field(dialog, u"repeatPin"_s), Qt::Key_Return);
        auto *oldField = dialog->findChild<FormField *>(u"oldPinField"_s);
        QTRY_COMPARE(oldField->errorText(), u"PIN lama salah"_s);
        QCOMPARE(f.topDialog(), dialog);
        // The old PIN must still be accepted, so the refused attempt has written nothing.
        QCOMPARE(await(f.settings().verifyOwnerPin(u"2468"_s)), true);
        QTRY_VERIFY(button(dialog, u"saveButton"_s)->isEnabled());
        // Typing again takes the complaint away.
        QTest::keyClick(old, Qt::Key_Backspace);
        QCOMPARE(oldField->errorText(), QString());
        // Only the old PIN is put right. Both new fields still hold 97531 from the first attempt,
        // so "Simpan" can go through without further typing.
        old->setText(u"2468"_s);
        QTest::mouseClick(button(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(f.message(), u"PIN berhasil diganti."_s);
        QVERIFY(!f.topDialog());
        QCOMPARE(await(f.settings().verifyOwnerPin(u"97531"_s)), true);
        QCOMPARE(await(f.settings().verifyOwnerPin(u"2468"_s)), false);

        QTest::mouseClick(part<QPushButton>(block, u"clearOwnerPin"_s), Qt::LeftButton);
        dialog = f.waitForDialog();
        QCOMPARE(titleOf(dialog), u"Hapus PIN Pemilik?"_s);
        QCOMPARE(button(dialog, u"confirmAction"_s)->text(), u"Hapus PIN"_s);
        QTest::mouseClick(button(dialog, u"confirmAction"_s), Qt::LeftButton);
        QTRY_COMPARE(f.message(), u"PIN Pemilik dihapus."_s);
        QTRY_COMPARE(part<QLabel>(block, u"ownerPinStatus"_s)->text(), u"Belum diset"_s);
        QCOMPARE(await(f.settings().hasOwnerPin()), false);
        // Clearing leaves the setting in the file with an empty value. A missing setting would
        // give an empty optional here and fail the comparison, so code that asks for a PIN has to
        // treat the empty value as none.
        QCOMPARE(await(f.settings().get(SettingKeys::kOwnerPinHash)),
                 std::optional<QString>(QString()));
    }

    void changePinDialogChecksItsFields_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("enabled");
        // The new PIN and its repeat are valid here, so the missing old PIN alone must keep the
        // button disabled.
        QTest::newRow("no old PIN") << QString() << u"1357"_s << u"1357"_s << false;
        QTest::newRow("three digits") << u"2468"_s << u"135"_s << u"135"_s << false;
        QTest::newRow("repeat differs") << u"2468"_s << u"1357"_s << u"1358"_s << false;
        // An enabled button means only that the form is complete. Whether the old PIN is right is
        // decided on saving, as ownerPinBlock() shows with 1111.
        QTest::newRow("complete") << u"2468"_s << u"1357"_s << u"1357"_s << true;
    }

    void changePinDialogChecksItsFields()
    {
        QFETCH(QString, old);
        QFETCH(QString, pin);
        QFETCH(QString, repeat);
        QFETCH(bool, enabled);
        Fixture f;
        f.ownerPin(u"2468"_s);
        OwnerPinSection *block = f.openPinBlock();
        // Wait until the block knows of the PIN. If changePin() ran earlier, the dialog could open
        // in its form for a first PIN, which has no field for the old one.
        QTRY_COMPARE(part<QPushButton>(block, u"changeOwnerPin"_s)->text(), u"Ganti PIN"_s);
        block->changePin();
        QWidget *dialog = f.waitForDialog();
        QTest::keyClicks(field(dialog, u"oldPin"_s), old);
        QTest::keyClicks(field(dialog, u"newPin"_s), pin);
        QTest::keyClicks(field(dialog, u"repeatPin"_s), repeat);
        QCOMPARE(button(dialog, u"saveButton"_s)->isEnabled(), enabled);
    }

    // A failed write of the owner PIN says so and keeps the dialog.
    void failedOwnerPinWriteSaysSo()
    {
        Fixture f;
        OwnerPinSection *block = f.openPinBlock();
        // The label shows that the block has taken in that no PIN exists, so the dialog below
        // opens without the old PIN field.
        QTRY_COMPARE(part<QPushButton>(block, u"changeOwnerPin"_s)->text(), u"Buat PIN"_s);
        refuseWrites(f.context->database(),
                     {.table = SettingsTable::kName, .message = u"database or disk is full"_s});
        block->changePin();
        QWidget *dialog = f.waitForDialog();
        QTest::keyClicks(field(dialog, u"newPin"_s), u"2468"_s);
        QTest::keyClicks(field(dialog, u"repeatPin"_s), u"2468"_s);
        QTest::mouseClick(button(dialog, u"saveButton"_s), Qt::LeftButton);
        QTRY_VERIFY(f.message().startsWith(u"Gagal menyimpan PIN: "_s));
        QCOMPARE(f.topDialog(), dialog);
        QCOMPARE(field(dialog, u"newPin"_s)->text(), u"2468"_s);
        // The screen and the file are checked apart: neither the status label nor the stored
        // setting may claim a PIN after the failed write.
        QCOMPARE(part<QLabel>(block, u"ownerPinStatus"_s)->text(), u"Belum diset"_s);
        QCOMPARE(await(f.settings().hasOwnerPin()), false);
    }

    // From the keyboard: the add button holds the focus, Tab and the arrows go
    // through the rows' menus, Enter opens a menu, Esc closes the screen.
    void keyboardAlone()
    {
        Fixture f;
        f.ownerPin(u"2468"_s);
        await(f.cashiers().createCashier(u"Ani"_s, u"1111"_s));
        await(f.cashiers().createCashier(u"Budi"_s, u"2222"_s));
        // A QPointer turns null when the screen is destroyed. The end of the test uses this to
        // tell a closed screen from one that is still alive.
        QPointer<CashierManagementScreen> screen = f.openManagement();
        QTRY_COMPARE(menuButtons(screen).size(), 2);
        QTRY_COMPARE(QApplication::focusWidget(), part<FloatingAddButton>(screen, u"addButton"_s));
        // The add button comes after the rows in the focus order. Up therefore goes to the last
        // row first and then to the one above, while Tab goes back down and ends on the add button
        // again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), menuButtons(screen).at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), menuButtons(screen).at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), menuButtons(screen).at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part<FloatingAddButton>(screen, u"addButton"_s));

        // Enter on a row's menu button opens its menu.
        menuButtons(screen).at(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QMenu *menu = nullptr;
        // The menu is its own popup window, so it is looked for through the application and not
        // among the children of the screen. The assignment sits inside the polled condition, so
        // the pointer is set as soon as the popup appears.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QCOMPARE(menu->actions().constFirst()->text(), u"Edit Nama"_s);
        menu->close();

        // Enter on the add button opens the dialog; Esc closes it, then the screen.
        part<FloatingAddButton>(screen, u"addButton"_s)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(titleOf(f.topDialog()), u"Tambah Kasir"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!f.topDialog());
        // The first Esc may close the dialog only. If it reached the screen as well, this pointer
        // would already be null.
        QVERIFY(screen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!screen);
        QCOMPARE(f.navigator->currentScreen()->objectName(), u"home"_s);
    }

    // Pictures of the screen, its menu and every dialog, wide and narrow.
    void screenshots()
    {
        // Each size gets a fresh Fixture, so both rounds start without a PIN and without cashiers.
        // The width goes into every file name and keeps the two sets of pictures apart.
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            const QString w = QString::number(size.width());
            Fixture f(size);
            CashierManagementScreen *screen = f.openManagement();
            QTRY_VERIFY(part<QWidget>(screen, u"cashiersEmpty"_s)->isVisible());
            // The first picture is taken before any PIN or cashier exists, so it shows the warning
            // and the empty list together. Settling comes first so that the picture is not taken
            // halfway through a change.
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(f.navigator->grab().save(shotPath(u"cashiers_no_owner_pin_"_s + w)));

            f.ownerPin(u"2468"_s);
            // The last name is much longer than the others, to show how a row copes with it in the
            // 480 wide window. Citra is made inactive below, so both states are in the picture.
            for (const QString &name : {u"Ani Lestari"_s, u"Budi Santoso"_s, u"Citra"_s,
                                        u"Dewi Kartika Sari Wulandari Putri"_s})
                await(f.cashiers().createCashier(name, u"1234"_s));
            await(f.cashiers().setActive(f.row(u"Citra"_s)->id, false));
            QTRY_COMPARE(menuButtons(screen).size(), 4);
            QVERIFY(f.settle());
            // The Tab reason marks the focus as coming from the keyboard. Index 1 is Budi Santoso,
            // the same cashier whose menu is opened next.
            menuButtons(screen).at(1)->setFocus(Qt::TabFocusReason);
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(f.navigator->grab().save(shotPath(u"cashiers_"_s + w)));

            QMenu *menu = screen->menuFor(f.row(u"Budi Santoso"_s).value());
            // popup() wants a place in screen coordinates, hence the mapping from the button's
            // corner. Unlike exec() it returns at once, so the test can go on and take the
            // picture.
            menu->popup(menuButtons(screen).at(1)->mapToGlobal(QPoint(0, 0)));
            QTRY_VERIFY(menu->isVisible());
            // The last entry, "Hapus", is made the current one so that the picture shows a
            // highlighted entry. The menu is grabbed by itself because it is a window of its own
            // and would be missing from a picture of the navigator.
            menu->setActiveAction(menu->actions().constLast());
            QVERIFY(menu->grab().save(shotPath(u"cashiers_menu_"_s + w)));
            menu->close();
            // The popup took the window's activation; the dialogs show their focus.
            QApplication::setActiveWindow(f.navigator.get());
            QVERIFY(QTest::qWaitForWindowActive(f.navigator.get()));

            // Expects a dialog that is open or about to open, takes the picture and closes it with
            // Esc, so the next step starts without a dialog. A failed check leaves only the
            // lambda: the test is marked as failed, yet the remaining pictures are still tried.
            const auto dialogShot = [&](const QString &name) {
                QVERIFY(f.waitForDialog());
                QVERIFY(settleScreen(f.navigator.get()));
                QVERIFY(f.navigator->grab().save(shotPath(name + w)));
                press(Qt::Key_Escape);
                QTRY_VERIFY(!f.topDialog());
            };
            screen->addCashier();
            // The repeat is left blank on purpose of the picture: it shows a half-filled form.
            // dialogShot() then finds this same dialog still open.
            QWidget *dialog = f.waitForDialog();
            QTest::keyClicks(field(dialog, u"cashierName"_s), u"eka"_s);
            QTest::keyClicks(field(dialog, u"cashierPin"_s), u"1234"_s);
            dialogShot(u"cashiers_add_"_s);
            screen->editName(f.row(u"Ani Lestari"_s).value());
            dialogShot(u"cashiers_rename_"_s);
            screen->resetPin(f.row(u"Ani Lestari"_s).value());
            dialogShot(u"cashiers_reset_pin_"_s);
            // Ani is active, so this brings up the question for deactivating. Esc declines it, and
            // she is still there for the delete question that follows.
            screen->toggleActive(f.row(u"Ani Lestari"_s).value());
            dialogShot(u"cashiers_deactivate_"_s);
            screen->confirmDelete(f.row(u"Ani Lestari"_s).value());
            dialogShot(u"cashiers_delete_"_s);

            // The host with the block is pushed over the cashier screen in the same window, and
            // the PIN 2468 stored earlier makes it show "Aktif".
            OwnerPinSection *block = f.openPinBlock();
            QTRY_COMPARE(part<QLabel>(block, u"ownerPinStatus"_s)->text(), u"Aktif"_s);
            block->changePin();
            dialog = f.waitForDialog();
            QTest::keyClicks(field(dialog, u"oldPin"_s), u"1111"_s);
            QTest::keyClicks(field(dialog, u"newPin"_s), u"1357"_s);
            QTest::keyClicks(field(dialog, u"repeatPin"_s), u"1357"_s);
            QTest::mouseClick(button(dialog, u"saveButton"_s), Qt::LeftButton);
            // The complaint comes only after the stored PIN has been compared, so it is waited
            // for; otherwise the picture could show the dialog without it.
            QTRY_COMPARE(dialog->findChild<FormField *>(u"oldPinField"_s)->errorText(),
                         u"PIN lama salah"_s);
            dialogShot(u"owner_pin_change_wrong_old_"_s);
            block->clearPin();
            dialogShot(u"owner_pin_clear_"_s);
            // Esc has declined the question about removing the PIN, so it is cleared through the
            // repository here. As in ownerPin(), the flag is marked stale after the write so that
            // the open block follows.
            await(f.settings().clearOwnerPin());
            f.context->ownerPinSet().markStale();
            QTRY_COMPARE(part<QLabel>(block, u"ownerPinStatus"_s)->text(), u"Belum diset"_s);
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(f.navigator->grab().save(shotPath(u"owner_pin_block_unset_"_s + w)));
            // With the PIN gone the same call now opens the dialog for a first PIN, which
            // completes the set of pictures.
            block->changePin();
            dialogShot(u"owner_pin_create_"_s);
        }
    }
};

// The macro supplies main() with a QApplication, which widgets need. The class is declared in this
// source file, so the generated moc code has to be included below it, where the full class is
// known.
QTEST_MAIN(TestCashierManagement)
#include "tst_cashier_management.moc"
