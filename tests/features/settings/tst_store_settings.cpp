// The store settings screen over a real file: what it reads, what "Simpan
// Pengaturan" writes (in one transaction), the tax block, the pictures it
// copies and refuses, the keyboard, and pictures of it for a look by eye.
#include "settings_fixture.h"

#include "data/db/database_error.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/text_limits.h"
#include "features/settings/image_picker_circle.h"
#include "features/settings/image_picker_rect.h"
#include "features/settings/settings_section.h"
#include "features/settings/tax_section.h"
#include "support/std_metatypes.h"
#include "ui/app_theme.h"
#include "ui/primary_button.h"
#include "ui/toggle_switch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Runs the real store settings screen against a database and files made for the test, and checks
// what ends up stored. The usual path is to seed settings, open the screen, find fields by object
// name, type or click, save, wait for the floating message, then read the keys back. Fields carry
// the name of the setting they hold, so one string serves both the widget lookup and the stored
// value. Seeding has to finish before the screen opens, and stored values are read after the
// message, because the save runs asynchronously. Reading a key that has no row gives the marker
// "<absent>", which keeps "never written" apart from "written empty".
const QStringList kTextKeys{SettingKeys::kStoreName,        SettingKeys::kStoreAddress,
                            SettingKeys::kStorePhone,       SettingKeys::kStoreEmail,
                            SettingKeys::kStoreWebsite,     SettingKeys::kStoreType,
                            SettingKeys::kStoreDescription, SettingKeys::kStoreBankAccount};
// Kept apart from the text keys because an untouched form treats them differently: the first save
// writes the texts as empty strings but leaves the pictures without a row.
const QStringList kPictureKeys{SettingKeys::kStoreProfilePhoto, SettingKeys::kStoreLogo,
                               SettingKeys::kStoreBanner, SettingKeys::kStoreQrisImage};

// Gives null when no QLineEdit has that name. That includes store_description, which is a
// QPlainTextEdit, so the description has to be looked up by its own class.
QLineEdit *line(StoreSettingsScreen *screen, const QString &key)
{
    return screen->findChild<QLineEdit *>(key);
}

QString textOf(StoreSettingsScreen *screen, const QString &key)
{
    // findChild matches class and name together, so the description finds nothing here and falls
    // through to the QPlainTextEdit lookup.
    if (auto *edit = screen->findChild<QLineEdit *>(key))
        return edit->text();
    if (auto *area = screen->findChild<QPlainTextEdit *>(key))
        return area->toPlainText();
    // A marker instead of an empty string: tests that expect an empty field would otherwise pass
    // when the field does not exist at all.
    return u"<no field>"_s;
}

// Looks pictures up by the common picker type, so the round and the rectangular ones need no
// separate helper. The result is null for an unknown name, and callers use it without a check.
StoreImagePicker *pictureOf(StoreSettingsScreen *screen, const QString &key)
{
    return screen->findChild<StoreImagePicker *>(key);
}

// Replaces a field's content through key events rather than setText, which skips the validator and
// does not emit textEdited. Digit filters and live labels therefore react as they would to a
// person typing. An empty text leaves the field cleared.
void retype(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        // Selecting and deleting first matters for prefilled fields. The tax rate starts at 11, so
        // typing 5 without clearing would give 115, and an empty text would change nothing.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else if (auto *area = qobject_cast<QPlainTextEdit *>(field)) {
        area->selectAll();
        QTest::keyClick(area, Qt::Key_Backspace);
    }
    QTest::keyClicks(field, text);
}

} // namespace

// Each test builds its own fixture, with its own database and folders, so no stored setting passes
// from one test to another and they can run singly or in any order.
class TestStoreSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. The theme belongs to the application object, so every
    // screen opened later is drawn with it, including those in the pictures.
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // A new installation: empty fields, tax off at 11 %; saving without a
    // change writes the eight texts empty, tax "false" and "11", no picture.
    void freshFormAndItsFirstSave()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        // isVisibleTo asks whether the widget would show if the screen did, so the answer does not
        // depend on the state of the window around it.
        QVERIFY(part<QWidget>(screen, u"settingsForm"_s)->isVisibleTo(screen));
        for (const QString &key : kTextKeys)
            QCOMPARE(textOf(screen, key), QString());
        TaxSection *tax = part<TaxSection>(screen, u"taxSection"_s);
        QVERIFY(!part<ToggleSwitch>(tax, u"tax_enabled"_s)->isChecked());
        QCOMPARE(part<QLineEdit>(tax, u"tax_rate"_s)->text(), u"11"_s);
        // The rate field is filled with 11 even while it is hidden, and that hidden text is what
        // the save below stores as the rate.
        QVERIFY(!part<QLineEdit>(tax, u"tax_rate"_s)->isVisibleTo(screen));
        QCOMPARE(part<QLabel>(tax, u"taxState"_s)->text(),
                 u"Pajak dinonaktifkan — tidak ada tambahan pajak di kasir."_s);
        for (const QString &key : kPictureKeys)
            QVERIFY(!pictureOf(screen, key)->showsImage());
        // The cursor starts in "Nama Toko".
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(screen, u"store_name"_s));

        // The click only starts the save. The success message is the signal that the rows can be
        // read, hence the waiting comparison before the first look at the database.
        part<PrimaryButton>(screen, u"saveSettings"_s)->click();
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        // A QString() equals an empty stored text but not "<absent>", so this proves that a row
        // was written for each text key.
        for (const QString &key : kTextKeys)
            QCOMPARE(f.setting(key), QString());
        QCOMPARE(f.setting(SettingKeys::kTaxEnabled), u"false"_s);
        QCOMPARE(f.setting(SettingKeys::kTaxRate), u"11"_s);
        // Off by default: a shop of one person sells without opening a shift.
        QCOMPARE(f.setting(SettingKeys::kRequireOpenShift), u"false"_s);
        // No picture was chosen, so no picture row may appear, not even an empty one.
        for (const QString &key : kPictureKeys)
            QCOMPARE(f.setting(key), u"<absent>"_s);
        // The saving state has to be over by the time the message shows, or the owner would read
        // "saved" while the button still refuses a second save.
        QVERIFY(!screen->isSaving());
        QVERIFY(part<PrimaryButton>(screen, u"saveSettings"_s)->isEnabled());
    }

    // What is stored fills the form; a stored picture whose file has gone
    // shows the placeholder and is kept as stored.
    void storedValuesFillTheForm()
    {
        SettingsFixture f;
        const QString logo = f.picture(u"logo"_s, Qt::darkCyan);
        // Only a path: no file is ever created there, which stands for a picture deleted after it
        // was stored.
        const QString gone = f.downloads.filePath(u"dibuang.png"_s);
        // Awaited so that the rows are in place before the screen loads them. The description
        // holds a line break to show that inner breaks survive both loading and saving.
        await(f.settings().setMany({{SettingKeys::kStoreName, u"Toko Maju"_s},
                                    {SettingKeys::kStoreDescription, u"Sembako\nmurah"_s},
                                    {SettingKeys::kStorePhone, u"0812-1111"_s},
                                    {SettingKeys::kTaxEnabled, u"true"_s},
                                    {SettingKeys::kTaxRate, u"12"_s},
                                    {SettingKeys::kStoreLogo, logo},
                                    {SettingKeys::kStoreBanner, gone}}));
        StoreSettingsScreen *screen = f.openSettings();
        QCOMPARE(textOf(screen, u"store_name"_s), u"Toko Maju"_s);
        QCOMPARE(textOf(screen, u"store_description"_s), u"Sembako\nmurah"_s);
        QCOMPARE(textOf(screen, u"store_phone"_s), u"0812-1111"_s);
        QCOMPARE(textOf(screen, u"store_email"_s), QString());
        QVERIFY(part<ToggleSwitch>(part<TaxSection>(screen, u"taxSection"_s), u"tax_enabled"_s)
                    ->isChecked());
        QCOMPARE(part<QLineEdit>(part<TaxSection>(screen, u"taxSection"_s), u"tax_rate"_s)->text(),
                 u"12"_s);
        QVERIFY(part<QLineEdit>(part<TaxSection>(screen, u"taxSection"_s), u"tax_rate"_s)
                    ->isVisibleTo(screen));
        QVERIFY(pictureOf(screen, u"store_logo"_s)->showsImage());
        // Showing the placeholder must not clear the stored path. The save below would otherwise
        // overwrite it with nothing.
        QVERIFY(!pictureOf(screen, u"store_banner"_s)->showsImage());

        // Saves without touching anything. The logo's stored path stays the very same string, so
        // an unchanged picture is not copied again, and the banner's path survives although its
        // file is missing.
        part<PrimaryButton>(screen, u"saveSettings"_s)->click();
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        QCOMPARE(f.setting(SettingKeys::kStoreLogo), logo);
        QCOMPARE(f.setting(SettingKeys::kStoreBanner), gone);
        QCOMPARE(f.setting(SettingKeys::kStoreDescription), u"Sembako\nmurah"_s);
        QCOMPARE(f.setting(SettingKeys::kTaxRate), u"12"_s);
    }

    // Surrounding blanks go; an emptied field is stored as "".
    void textsAreStoredTrimmed()
    {
        SettingsFixture f;
        // An address is stored first so that emptying the field has something to overwrite. If the
        // save skipped empty fields, the old address would still be there at the end.
        await(f.settings().set(SettingKeys::kStoreEmail, u"lama@toko.id"_s));
        StoreSettingsScreen *screen = f.openSettings();
        retype(line(screen, u"store_name"_s), u"  Toko Maju Jaya  "_s);
        retype(line(screen, u"store_address"_s), u" Jl. Melati 5, Bandung "_s);
        retype(line(screen, u"store_phone"_s), u"0812 3456 789 "_s);
        retype(line(screen, u"store_email"_s), QString());
        // Fetched directly because line() finds QLineEdit widgets and would return null for this
        // one.
        auto *description = screen->findChild<QPlainTextEdit *>(u"store_description"_s);
        retype(description, u"  Grosir"_s);
        QTest::keyClick(description, Qt::Key_Return); // a new line, not a save
        QTest::keyClicks(description, u" "_s);
        // The blanks are still in the field at this point, so trimming belongs to the save and
        // does not disturb typing. The raw "  Grosir\n " is stored as "Grosir": the trailing line
        // break goes along with the spaces.
        QCOMPARE(description->toPlainText(), u"  Grosir\n "_s);
        screen->save();
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        QCOMPARE(f.setting(SettingKeys::kStoreName), u"Toko Maju Jaya"_s);
        QCOMPARE(f.setting(SettingKeys::kStoreAddress), u"Jl. Melati 5, Bandung"_s);
        QCOMPARE(f.setting(SettingKeys::kStorePhone), u"0812 3456 789"_s);
        QCOMPARE(f.setting(SettingKeys::kStoreEmail), QString());
        QCOMPARE(f.setting(SettingKeys::kStoreDescription), u"Grosir"_s);
    }

    // A text far past its limit, pasted: a line of the profile keeps its
    // limit's worth, and so does the description.
    void longTextsStopAtTheirLimit()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        const QString huge(50000, u'x');
        // One single-line field and one text area, because the two widget classes take in pasted
        // text by different code and each needs its own limit.
        for (const QString &key : {u"store_name"_s, u"store_description"_s}) {
            QWidget *field = screen->findChild<QWidget *>(key);
            QVERIFY(field);
            field->setFocus();
            // The clipboard is shared by the whole application, so it is filled right before each
            // paste. A paste delivers all 50000 characters in one go, which typing would not
            // exercise.
            QGuiApplication::clipboard()->setText(huge);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        screen->save();
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        // The exact length is compared: a paste refused as a whole would store an empty text, and
        // one cut too late would store too many characters.
        QCOMPARE(f.setting(SettingKeys::kStoreName), QString(TextLimits::kProfileLine, u'x'));
        QCOMPARE(f.setting(SettingKeys::kStoreDescription),
                 QString(TextLimits::kProfileText, u'x'));
    }

    // The example multiplies a fixed purchase of Rp100.000 by the typed percentage, so 5 gives
    // 100.000 × 5 / 100 = Rp5.000 and 100 gives the whole amount again.
    void taxExample_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("example");
        QTest::newRow("11") << u"11"_s
                            << u"Contoh: total belanja Rp100.000 × 11% = pajak Rp11.000"_s;
        // While typing, an empty field counts as 0 % in the example. Saving is another matter:
        // there an empty field is stored as 11, as taxRateOnSave shows.
        QTest::newRow("empty") << QString()
                               << u"Contoh: total belanja Rp100.000 × 0% = pajak Rp0"_s;
        QTest::newRow("0") << u"0"_s << u"Contoh: total belanja Rp100.000 × 0% = pajak Rp0"_s;
        QTest::newRow("100") << u"100"_s
                             << u"Contoh: total belanja Rp100.000 × 100% = pajak Rp100.000"_s;
        QTest::newRow("5") << u"5"_s << u"Contoh: total belanja Rp100.000 × 5% = pajak Rp5.000"_s;
    }

    // The worked example follows every key press.
    void taxExample()
    {
        QFETCH(QString, typed);
        QFETCH(QString, example);
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        TaxSection *tax = part<TaxSection>(screen, u"taxSection"_s);
        // The rate field and the example are hidden while tax is off, so the switch has to go on
        // before anything is typed.
        QTest::mouseClick(part<ToggleSwitch>(tax, u"tax_enabled"_s), Qt::LeftButton);
        QVERIFY(part<ToggleSwitch>(tax, u"tax_enabled"_s)->isChecked());
        QCOMPARE(part<QLabel>(tax, u"taxState"_s)->text(),
                 u"Pajak akan ditampilkan dan ditambahkan ke total di kasir & struk."_s);
        QVERIFY(part<QLabel>(tax, u"taxExample"_s)->isVisibleTo(screen));
        retype(part<QLineEdit>(tax, u"tax_rate"_s), typed);
        QCOMPARE(part<QLabel>(tax, u"taxExample"_s)->text(), example);
        // The static function is checked with the same input, so the label and the function cannot
        // drift apart. Other tests lean on it for their expected text.
        QCOMPARE(TaxSection::exampleText(typed), example);
    }

    // Blanks around a number are dropped, so " 15 " is read as 15. An empty text and one with
    // letters both fall back to 11.
    void storedRateIsWhatTheCounterCharges_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12") << u"12"_s << u"12"_s;
        QTest::newRow("empty") << QString() << u"11"_s;
        QTest::newRow("letters") << u"abc"_s << u"11"_s;
        QTest::newRow("blanks around") << u" 15 "_s << u"15"_s;
    }

    // The form shows the rate the payment sheet charges: a stored rate that is
    // empty or not a number is 11 here as there, never an empty field with an
    // example of 0 %.
    void storedRateIsWhatTheCounterCharges()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        SettingsFixture f;
        await(f.settings().setMany(
            {{SettingKeys::kTaxEnabled, u"true"_s}, {SettingKeys::kTaxRate, stored}}));
        // The rate is taken from the checkout settings before the screen opens, so it is what the
        // stored text alone yields and nothing the form did can influence it.
        const int charged = await(f.settings().checkoutSettings()).tax.rate;
        QCOMPARE(QString::number(charged), shown);
        StoreSettingsScreen *screen = f.openSettings();
        TaxSection *tax = part<TaxSection>(screen, u"taxSection"_s);
        QVERIFY(part<ToggleSwitch>(tax, u"tax_enabled"_s)->isChecked());
        QCOMPARE(part<QLineEdit>(tax, u"tax_rate"_s)->text(), shown);
        QCOMPARE(part<QLabel>(tax, u"taxExample"_s)->text(), TaxSection::exampleText(shown));
        // The line before compares the label with the function that may well have produced it.
        // Looking for "× 12% " in the text ties the label to the expected rate independently.
        QVERIFY(part<QLabel>(tax, u"taxExample"_s)->text().contains(u"× "_s + shown + u"% "_s));

        part<PrimaryButton>(screen, u"saveSettings"_s)->click();
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        // Saving the untouched form replaces the odd stored text with the rate that was shown, so
        // "abc" becomes "11" and " 15 " becomes "15".
        QCOMPARE(f.setting(SettingKeys::kTaxRate), shown);
    }

    // Digits only, three at most: no sign, no decimal point.
    void taxRateTakesDigitsOnly()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        TaxSection *tax = part<TaxSection>(screen, u"taxSection"_s);
        part<ToggleSwitch>(tax, u"tax_enabled"_s)->click();
        // Traced key by key: the minus, the letter, the point and the comma are dropped, leaving
        // 1, 2 and 5. The 7 comes when three digits are already there and is dropped as well, so
        // the field reads 125.
        retype(part<QLineEdit>(tax, u"tax_rate"_s), u"-1a2.5,7"_s);
        QCOMPARE(part<QLineEdit>(tax, u"tax_rate"_s)->text(), u"125"_s);
    }

    // The rows sit on both edges of the allowed range, 0 and 100, and one step past it. The same
    // 101 passes with tax off, because the range is enforced only when the tax would be charged.
    void taxRateOnSave_data()
    {
        QTest::addColumn<bool>("taxOn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: the save is refused
        QTest::newRow("on, 11") << true << u"11"_s << u"11"_s;
        QTest::newRow("on, empty field stores 11") << true << QString() << u"11"_s;
        QTest::newRow("on, 0") << true << u"0"_s << u"0"_s;
        QTest::newRow("on, 100") << true << u"100"_s << u"100"_s;
        QTest::newRow("on, 101 is refused") << true << u"101"_s << QString();
        QTest::newRow("off, 101 is kept") << false << u"101"_s << u"101"_s;
    }

    void taxRateOnSave()
    {
        QFETCH(bool, taxOn);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        TaxSection *tax = part<TaxSection>(screen, u"taxSection"_s);
        part<ToggleSwitch>(tax, u"tax_enabled"_s)->click(); // on, so the field can be typed in
        retype(part<QLineEdit>(tax, u"tax_rate"_s), typed);
        if (!taxOn)
            part<ToggleSwitch>(tax, u"tax_enabled"_s)->click(); // hidden, but kept
        // Checked before the save, so a wrong stored value can be blamed on saving rather than on
        // typing or on hiding the field.
        QCOMPARE(part<QLineEdit>(tax, u"tax_rate"_s)->text(), typed);
        // A second, valid change goes along so that a refusal can be shown to hold back the whole
        // form and not just the rate.
        retype(line(screen, u"store_name"_s), u"Toko"_s);
        screen->save();
        if (stored.isEmpty()) {
            // No waiting here: the refusal has to be on screen when save() returns, as the range
            // is checked before any asynchronous work.
            QCOMPARE(f.message(), u"Persentase pajak harus antara 0 dan 100."_s);
            // Lets pending database work finish first. Without it a write that was wrongly started
            // could still be under way and the keys would look absent.
            QVERIFY(f.settle());
            QCOMPARE(f.setting(SettingKeys::kTaxRate), u"<absent>"_s);
            QCOMPARE(f.setting(SettingKeys::kStoreName), u"<absent>"_s);
            QCOMPARE(part<QLineEdit>(tax, u"tax_rate"_s)->text(), typed); // the form stays as typed
            return;
        }
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        QCOMPARE(f.setting(SettingKeys::kTaxRate), stored);
        QCOMPARE(f.setting(SettingKeys::kTaxEnabled), taxOn ? u"true"_s : u"false"_s);
    }

    // How many days back a return may go: 0 to 365, an emptied field the
    // usual 7; a stored value that is no number reads as 7.
    void returnDaysOnSave_data()
    {
        // Both ends of the range, 0 and 365, are accepted and 366 is the first value refused. An
        // empty field is not an error but turns into 7.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: the save is refused
        QTest::newRow("30") << u"30"_s << u"30"_s;
        QTest::newRow("0: today only") << u"0"_s << u"0"_s;
        QTest::newRow("empty stores 7") << QString() << u"7"_s;
        QTest::newRow("365") << u"365"_s << u"365"_s;
        QTest::newRow("366 is refused") << u"366"_s << QString();
    }

    void returnDaysOnSave()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        SettingsFixture f;
        // A word in place of a number serves twice: the form has to show 7 for it, and after a
        // refused save it must still be there unchanged, which proves that nothing was written.
        await(f.settings().setMany({{SettingKeys::kReturnDaysLimit, u"dua"_s}}));
        StoreSettingsScreen *screen = f.openSettings();
        QLineEdit *days = line(screen, u"return_days_limit"_s);
        QCOMPARE(days->text(), u"7"_s);
        // Clears the 7 that the form filled in before typing, so the empty row really saves an
        // empty field.
        retype(days, typed);
        screen->save();
        if (stored.isEmpty()) {
            QCOMPARE(f.message(), u"Batas hari retur harus 0 sampai 365 hari"_s);
            QVERIFY(f.settle());
            QCOMPARE(f.setting(SettingKeys::kReturnDaysLimit), u"dua"_s);
            return;
        }
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        QCOMPARE(f.setting(SettingKeys::kReturnDaysLimit), stored);
    }

    // A save that meets a full disk on its last key stores nothing at all,
    // says so, and keeps the form as typed; the next try stores everything.
    void failedSaveSaysSoAndKeepsTheForm()
    {
        SettingsFixture f;
        StoreSettingsScreen *screen = f.openSettings();
        const QString qris = f.qrPicture();
        f.platform.imagePicker->answers = {qris};
        pictureOf(screen, u"store_qris_image"_s)->click();
        // The picture is copied asynchronously, so the test waits until it shows. Saving earlier
        // would leave the picture out of what the failed save has to undo.
        QTRY_VERIFY(pictureOf(screen, u"store_qris_image"_s)->showsImage());
        retype(line(screen, u"store_name"_s), u"Toko Maju"_s);
        part<ToggleSwitch>(part<TaxSection>(screen, u"taxSection"_s), u"tax_enabled"_s)->click();
        // Set up after the form is filled, so that the failure strikes during the save and not
        // while the screen loads.
        f.failWritesOf(u"tax_rate"_s);

        part<PrimaryButton>(screen, u"saveSettings"_s)->click();
        // Waits for the start of the message and checks the cause separately, so that a different
        // cause is printed in full instead of ending in a bare timeout.
        QTRY_VERIFY(f.message().startsWith(u"Gagal menyimpan pengaturan: "_s));
        QVERIFY2(f.message().contains(u"disk is full"_s), qPrintable(f.message()));
        QVERIFY(!screen->isSaving());
        QVERIFY(part<PrimaryButton>(screen, u"saveSettings"_s)->isEnabled());
        QCOMPARE(part<PrimaryButton>(screen, u"saveSettings"_s)->label(), u"Simpan Pengaturan"_s);
        // These keys are written ahead of the failing tax_rate, so finding them absent shows that
        // the transaction was rolled back and not merely cut short.
        for (const QString &key : kTextKeys + kPictureKeys + QStringList{u"tax_enabled"_s})
            QCOMPARE(f.setting(key), u"<absent>"_s);
        QCOMPARE(textOf(screen, u"store_name"_s), u"Toko Maju"_s);
        QVERIFY(part<ToggleSwitch>(part<TaxSection>(screen, u"taxSection"_s), u"tax_enabled"_s)
                    ->isChecked());
        QVERIFY(pictureOf(screen, u"store_qris_image"_s)->showsImage());

        // The second click follows without typing anything again, so what gets stored now is the
        // form as the failure left it.
        f.healDisk();
        part<PrimaryButton>(screen, u"saveSettings"_s)->click();
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        QCOMPARE(f.setting(SettingKeys::kStoreName), u"Toko Maju"_s);
        QCOMPARE(f.setting(SettingKeys::kTaxEnabled), u"true"_s);
        // The name of the copy is chosen by the program, so the stored path is compared with what
        // the picker holds rather than with a path built here.
        QCOMPARE(f.setting(SettingKeys::kStoreQrisImage),
                 pictureOf(screen, u"store_qris_image"_s)->path());
    }

    // A disk that fills up mid-save: the message names it in the owner's
    // words, nothing of the save is kept, and the form stays as typed.
    void fullDiskIsNamed()
    {
        SettingsFixture f;
        // The settings' page nearly full: a long description pasted in then
        // needs a page the full disk cannot give.
        await(f.settings().set(u"test_filler"_s, QString(3600, u'f')));
        StoreSettingsScreen *screen = f.openSettings();
        retype(line(screen, u"store_name"_s), u"Toko Maju"_s);
        auto *description = screen->findChild<QPlainTextEdit *>(u"store_description"_s);
        // Set in one step at exactly the allowed length, which is the longest description a save
        // can carry, so that it needs as much room as possible.
        description->setPlainText(QString(TextLimits::kProfileText, u'x'));
        // Caps the database at its present size: with 40 pages in use the limit becomes 40, and
        // the next page asked for fails as a full disk. SQLite keeps this limit per connection and
        // not in the file, so it is set through the context's own database.
        await(f.context->database().run([](SQLite::Database &db) {
            const int pages = db.execAndGet("PRAGMA page_count").getInt();
            db.exec("PRAGMA max_page_count = " + std::to_string(pages));
        }));

        part<PrimaryButton>(screen, u"saveSettings"_s)->click();
        // Waits for any message at all and compares afterwards, so that a wrong text fails with
        // both versions printed.
        QTRY_VERIFY(!f.message().isEmpty());
        QCOMPARE(f.message(), u"Gagal menyimpan pengaturan: "_s +
                                  DatabaseError::messageFor(DatabaseError::Kind::DiskFull));
        QVERIFY(part<PrimaryButton>(screen, u"saveSettings"_s)->isEnabled());
        QCOMPARE(textOf(screen, u"store_name"_s), u"Toko Maju"_s);
        QCOMPARE(description->toPlainText().size(), TextLimits::kProfileText);
        // The name alone would have fitted on the full disk. It is absent because it shares a
        // transaction with the description that did not fit.
        QCOMPARE(f.setting(SettingKeys::kStoreName), u"<absent>"_s);
        QCOMPARE(f.setting(SettingKeys::kTaxRate), u"<absent>"_s);
    }

    // A chosen picture is copied into the program's folder, and the copy is
    // what is stored: the shop keeps it when the owner tidies the original away.
    void chosenPicturesAreCopiedIn()
    {
        SettingsFixture f;
        const QString qris = f.qrPicture();
        const QString logo = f.picture(u"logo"_s, Qt::darkMagenta);
        QFile source(qris);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The original's bytes are kept for the comparison with the copy, which has to be
        // identical and not a picture encoded anew.
        const QByteArray qrisBytes = source.readAll();
        source.close();
        // One answer for each opening of the picker, in order: the QRIS picture, a cancelled
        // dialog, then the logo. The clicks below depend on this order.
        f.platform.imagePicker->answers = {qris, std::nullopt, logo};
        // A QPointer, because Esc destroys the screen further down. It turns null by itself, which
        // is how the test sees that the screen has gone.
        QPointer<StoreSettingsScreen> screen = f.openSettings();

        StoreImagePicker *qrisPicker = pictureOf(screen, u"store_qris_image"_s);
        QTest::mouseClick(qrisPicker, Qt::LeftButton);
        QTRY_VERIFY(qrisPicker->showsImage());
        const QString copy = qrisPicker->path();
        // Both sides go through absolutePath so that two spellings of the same folder compare
        // equal.
        QCOMPARE(QFileInfo(copy).absolutePath(), QDir(f.storeImagesDir()).absolutePath());
        QVERIFY(copy != qris);
        QFile copied(copy);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), qrisBytes);

        // Cancelled: nothing changes.
        QTest::mouseClick(pictureOf(screen, u"store_logo"_s), Qt::LeftButton);
        // The second call proves that the dialog was really asked. An unchanged picture would
        // otherwise also result from a click that did nothing.
        QTRY_COMPARE(f.platform.imagePicker->calls, 2);
        QVERIFY(f.settle());
        QVERIFY(!pictureOf(screen, u"store_logo"_s)->showsImage());
        QCOMPARE(pictureOf(screen, u"store_logo"_s)->path(), QString());

        screen->save();
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        QCOMPARE(f.setting(SettingKeys::kStoreQrisImage), copy);
        QCOMPARE(f.setting(SettingKeys::kStoreLogo), u"<absent>"_s);

        // A logo chosen and left unsaved is not stored, and its copy goes.
        QTest::mouseClick(pictureOf(screen, u"store_logo"_s), Qt::LeftButton);
        QTRY_VERIFY(pictureOf(screen, u"store_logo"_s)->showsImage());
        const QString unsaved = pictureOf(screen, u"store_logo"_s)->path();
        // The copy is made as soon as the picture is chosen, before any save. That is why closing
        // the screen has to clean up after an unsaved choice.
        QVERIFY(QFile::exists(unsaved));
        QTest::keyClick(part<QLineEdit>(screen, u"store_name"_s), Qt::Key_Escape);
        QTRY_VERIFY(!screen);
        QCOMPARE(f.setting(SettingKeys::kStoreLogo), u"<absent>"_s);
        QCOMPARE(QDir(f.storeImagesDir()).entryList(QDir::Files),
                 QStringList{QFileInfo(copy).fileName()}); // the saved QRIS alone

        // The owner tidies the downloads away; the shop's QRIS stays.
        QVERIFY(QFile::remove(qris));
        // A new screen that reads the stored path again, so the picture comes from the copy and
        // not from something the first screen still held.
        StoreSettingsScreen *again = f.openSettings();
        QVERIFY(pictureOf(again, u"store_qris_image"_s)->showsImage());
    }

    // The kind selects how the test prepares the file, and the reason is the part of the message
    // that must name the problem. "missing" needs no preparation, since the default path is never
    // created.
    void refusedPictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no image") << u"document"_s << u"bukan gambar"_s;
        QTest::newRow("over 20 MB") << u"huge"_s << u"lebih besar dari 20 MB"_s;
        QTest::newRow("gone") << u"missing"_s << u"tidak ditemukan"_s;
    }

    // A file that is no picture, too big or gone is refused with the reason;
    // the form keeps its picture and nothing is copied.
    void refusedPictures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        SettingsFixture f;
        QString path = f.downloads.filePath(u"foto.png"_s);
        if (kind == u"document"_s) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The name ends in .png but the content is not a picture, so the refusal has to come
            // from looking into the file and not from its extension.
            file.write("%PDF-1.4 bukan gambar");
        } else if (kind == u"huge"_s) {
            // Starts from a real picture, so that size is the one thing wrong with it.
            path = f.picture(u"besar"_s, Qt::red);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // One byte past the limit: 20 × 1024 × 1024 + 1 = 20971521 bytes.
            QVERIFY(file.resize(20ll * 1024 * 1024 + 1));
        }
        const QString logo = f.picture(u"logo"_s, Qt::darkGreen);
        // The present logo is stored with its original path and never copied in, so the program's
        // picture folder starts empty and the last check can show that the refused file left
        // nothing there.
        await(f.settings().set(SettingKeys::kStoreLogo, logo));
        f.platform.imagePicker->answers = {path};
        StoreSettingsScreen *screen = f.openSettings();
        StoreImagePicker *picker = pictureOf(screen, u"store_logo"_s);
        QVERIFY(picker->showsImage());
        picker->click();
        QTRY_VERIFY(f.message().startsWith(u"Gagal menyimpan gambar: "_s));
        QVERIFY2(f.message().contains(reason), qPrintable(f.message()));
        QCOMPARE(picker->path(), logo);
        QVERIFY(picker->showsImage());
        QVERIFY(f.storeImages().isEmpty());
    }

    // A file that cannot be opened as the shop's data shows why in place of
    // the form.
    void unreadableSettingsSayWhy()
    {
        SettingsFixture f;
        // The documents "folder" is a file: the database cannot be made.
        QFile blocker(f.downloads.filePath(u"bukan-folder"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Has to happen before the screen is made: once the database has been opened in a working
        // folder, the change would come too late to cause the error.
        f.platform.directories->setDocumentsDir(blocker.fileName());
        // Built and pushed by hand, since this test waits for the error label and not for a loaded
        // form.
        auto *screen = new StoreSettingsScreen(*f.context, *f.navigator);
        f.navigator->push(screen);
        QTRY_VERIFY(part<QLabel>(screen, u"settingsLoadError"_s)->isVisibleTo(screen));
        QVERIFY(
            part<QLabel>(screen, u"settingsLoadError"_s)->text().startsWith(u"Gagal memuat: "_s));
        // With nothing loaded, a save would have no real values to write, so the button stays off.
        QVERIFY(!part<PrimaryButton>(screen, u"saveSettings"_s)->isEnabled());
    }

    // From the keyboard alone: Tab follows the layout, Space or Enter on a
    // picture opens the picker, Enter on the button saves, Esc closes.
    void keyboardAlone()
    {
        SettingsFixture f;
        f.platform.imagePicker->answers = {f.qrPicture()};
        StoreSettingsScreen *screen = f.openSettings();
        QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>(screen, u"store_name"_s));
        QTest::keyClicks(part<QLineEdit>(screen, u"store_name"_s), u"Toko Keyboard"_s);
        // The rate field is hidden while tax is off and hidden widgets are left out of the Tab
        // order, so the switch goes on before the walk.
        part<ToggleSwitch>(part<TaxSection>(screen, u"taxSection"_s), u"tax_enabled"_s)
            ->setChecked(true);

        QStringList order;
        // Seventeen presses are expected before the save button is reached. The bound of 20 ends
        // the loop if the button never gets the focus, and the comparison below then shows where
        // it went.
        for (int i = 0; i < 20; ++i) {
            // Each key goes to whatever holds the focus at that moment, as with a real keyboard.
            // The description is a text area, so Tab must leave it instead of inserting a tab.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            order << focus->objectName();
            if (focus == part<PrimaryButton>(screen, u"saveSettings"_s))
                break;
        }
        QCOMPARE(order,
                 (QStringList{u"store_type"_s, u"store_description"_s, u"store_phone"_s,
                              u"store_email"_s, u"store_website"_s, u"store_address"_s,
                              u"store_bank_account"_s, u"store_qris_image"_s, u"store_logo"_s,
                              u"store_banner"_s, u"tax_enabled"_s, u"tax_rate"_s,
                              u"requireOpenShift"_s, u"return_days_limit"_s,
                              u"printer_connection"_s, u"drawerHistory"_s, u"saveSettings"_s}));
        // "Wajib buka shift" turned on by Space.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        // Four steps back from the save button: drawer history, printer connection, return days,
        // then this switch. A new field in between changes the count here and in the walk above.
        QCOMPARE(QApplication::focusWidget()->objectName(), u"requireOpenShift"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Back up to the QRIS picture and choose it by key.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        // Five further steps back pass the tax rate, the tax switch, the banner and the logo.
        QCOMPARE(QApplication::focusWidget()->objectName(), u"store_qris_image"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(pictureOf(screen, u"store_qris_image"_s)->showsImage());
        // Shift+Tab from the name reaches the profile photo above it.
        part<QLineEdit>(screen, u"store_name"_s)->setFocus();
        QTest::keyClick(part<QLineEdit>(screen, u"store_name"_s), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"store_profile_photo"_s);

        part<PrimaryButton>(screen, u"saveSettings"_s)->setFocus();
        QTest::keyClick(part<PrimaryButton>(screen, u"saveSettings"_s), Qt::Key_Return);
        QTRY_COMPARE(f.message(), u"Pengaturan toko berhasil disimpan."_s);
        QCOMPARE(f.setting(SettingKeys::kStoreName), u"Toko Keyboard"_s);
        QCOMPARE(f.setting(SettingKeys::kTaxEnabled), u"true"_s);
        QCOMPARE(f.setting(SettingKeys::kRequireOpenShift), u"true"_s);
        // The path lies in the program's own picture folder, so a picture chosen by key is copied
        // in just like one chosen by mouse.
        QVERIFY(f.setting(SettingKeys::kStoreQrisImage).startsWith(f.storeImagesDir()));

        QPointer<StoreSettingsScreen> alive = screen;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!alive);
        // Esc closes one screen and uncovers the one below it.
        QCOMPARE(f.navigator->currentScreen()->objectName(), u"home"_s);
    }

    // Pictures for a look by eye: the whole form wide and narrow, with the
    // tax on and every picture chosen, and as the window shows it.
    void screenshots()
    {
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            SettingsFixture f(size);
            await(f.settings().setOwnerPin(u"2468"_s));
            await(f.settings().setMany(
                {{SettingKeys::kStoreName, u"Toko Sembako Maju Jaya"_s},
                 {SettingKeys::kStoreType, u"Sembako"_s},
                 {SettingKeys::kStoreDescription,
                  u"Grosir dan eceran kebutuhan harian sejak 1998."_s},
                 {SettingKeys::kStorePhone, u"0812-3456-7890"_s},
                 {SettingKeys::kStoreEmail, u"halo@majujaya.id"_s},
                 {SettingKeys::kStoreWebsite, u"instagram.com/majujaya"_s},
                 {SettingKeys::kStoreAddress, u"Jl. Melati No. 5, Bandung"_s},
                 {SettingKeys::kStoreBankAccount, u"BCA - Budi Santoso - 1234567890"_s},
                 {SettingKeys::kTaxEnabled, u"true"_s},
                 {SettingKeys::kTaxRate, u"11"_s}}));
            // The answers follow the order of the keys in the loop below: photo, QRIS, logo,
            // banner. Changing one list without the other puts pictures in the wrong places.
            f.platform.imagePicker->answers = {
                f.picture(u"foto"_s, QColor(0xE6, 0x7E, 0x22)), f.qrPicture(),
                f.picture(u"logo"_s, QColor(0x2E, 0x86, 0xC1)),
                f.picture(u"banner"_s, QColor(0x27, 0xAE, 0x60), {960, 360})};
            StoreSettingsScreen *screen = f.openSettings();
            QVERIFY(settleScreen(f.navigator.get()));
            // The width goes into the file names so that the narrow run does not overwrite the
            // pictures of the wide one.
            const QString w = QString::number(size.width());
            QVERIFY(f.navigator->grab().save(shotPath(u"store_settings_empty_pictures_"_s + w)));
            for (const QString &key : {u"store_profile_photo"_s, u"store_qris_image"_s,
                                       u"store_logo"_s, u"store_banner"_s}) {
                pictureOf(screen, key)->click();
                // Waits for each picture before the next click, which keeps clicks and answers
                // paired.
                QTRY_VERIFY(pictureOf(screen, key)->showsImage());
            }
            QVERIFY(f.settle());
            QVERIFY(settleScreen(f.navigator.get()));
            QVERIFY(f.navigator->grab().save(shotPath(u"store_settings_"_s + w)));
            auto *form = screen->findChild<QWidget *>(u"settingsForm"_s);
            // Grabbing the form widget draws all of it, including what is scrolled out of sight,
            // whereas the navigator's picture above shows just what fits the window.
            QVERIFY(form->grab().save(shotPath(u"store_settings_form_"_s + w)));
        }
    }
};

// Makes the QApplication that widgets need and runs the slots. The include below brings in the moc
// code, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_MAIN(TestStoreSettings)
#include "tst_store_settings.moc"
