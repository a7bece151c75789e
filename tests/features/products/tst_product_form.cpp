// The product form end to end: real widgets over a real database, the image
// picker and the documents folder faked.
#include "catalog_fixture.h"

#include "data/db/tables/stock_movements_table.h"
#include "support/refused_writes.h"

#include "core/money_text.h"
#include "data/db/text_limits.h"
#include "data/repositories/product_form_rules.h"
#include "data/repositories/settings_repository.h"
#include "features/products/category_name_dialog.h"
#include "features/products/image_picker_field.h"
#include "features/products/product_form_screen.h"
#include "features/products/variant_management_screen.h"
#include "platform/picture_store.h"
#include "support/money_texts.h"
#include "support/std_metatypes.h"
#include "ui/app_theme.h"
#include "ui/form_field.h"
#include "ui/kasir_app_bar.h"
#include "ui/primary_button.h"
#include "ui/toggle_switch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// Gives null when the input of the field is not a QLineEdit. Most callers use the result
// unchecked, so they may pass only fields with a line edit inside.
QLineEdit *input(FormField *field)
{
    return qobject_cast<QLineEdit *>(field->input());
}

// Replaces the text by key events, so whatever the field does on typing happens here as well. An
// empty text leaves the field cleared. A failing QVERIFY returns from this helper only: the
// failure is recorded, but the calling test runs on.
void typeInto(FormField *field, const QString &text)
{
    QLineEdit *edit = input(field);
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Chooses an item of a drop-down the way a click on it does.
void choose(QComboBox *box, int index)
{
    // Setting the index in code never emits activated, which Qt keeps for choices made by the
    // user. The signal is therefore sent by hand, also when the index was current already.
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// True once the category stack shows the drop-down instead of another page. Tests wait for this
// before they read or choose a category. A form without the stack gives false.
bool categoriesShown(ProductFormScreen *form)
{
    auto *stack = form->findChild<QStackedWidget *>(u"categoryStack"_s);
    return stack && stack->currentWidget() == part<QComboBox>(form, u"categoryBox"_s);
}

// Opens a fresh watch on the categories and waits up to 5 seconds until it has a value and is no
// longer running. Checking for a value alone could accept one that is still being reloaded.
QList<Category> categoriesOf(CatalogFixture &f)
{
    auto live = f.products().watchCategories();
    if (!QTest::qWaitFor([&] { return live->hasValue() && !live->isRunning(); }, 5000))
        qWarning("the categories did not load");
    return live->value();
}

// Measures in the coordinates of a common ancestor, so two widgets with different parents can be
// compared. mapTo requires that in is an ancestor of widget.
int yOf(QWidget *widget, QWidget *in)
{
    return widget->mapTo(in, QPoint(0, 0)).y();
}

// A random UUID in lower case, then .jpg. The third group starts with the version digit 4, and the
// fourth with 8, 9, a or b, the variant bits of such a UUID.
const QRegularExpression
    kCopyName(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.jpg$"_s);

} // namespace

// The form tests push a ProductFormScreen onto the navigator of a fresh fixture, find its widgets
// by object name, work them and click "Simpan", then read the outcome back through the
// repositories. A form that has been left gets deleted, so tests that go past this point hold it
// in a QPointer and wait for it to become null. Tests of a refused save wait for the fixture to
// settle and then count the stored products.
class TestProductForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    // Every way of writing an amount, typed into the real form's cost and
    // selling price: taken exactly as every other entrance takes it, and
    // stored as that amount; refused with the field's message otherwise.
    void amountsReadAsEveryEntranceReadsThem_data()
    {
        // The rows come from the shared table moneyTexts(), so a spelling added there is tried
        // here too. An empty value means that the text is no amount.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("value");
        for (const MoneyText &row : moneyTexts())
            QTest::newRow(row.tag) << row.text << row.value;
    }

    void amountsReadAsEveryEntranceReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        CatalogFixture f;
        // A QPointer, because a successful save closes the form and the pointer then turns null
        // instead of dangling.
        QPointer<ProductFormScreen> form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        typeInto(part<FormField>(form, u"nameField"_s), u"Kopi"_s);
        typeInto(part<FormField>(form, u"costField"_s), text);
        typeInto(part<FormField>(form, u"sellField"_s), text);
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        // A negative number is readable as an amount but refused by the form, so it goes the same
        // way as a text that cannot be read.
        if (!value || *value < 0) {
            // Blank and unreadable texts get different messages. Only the selling price is looked
            // at, because a blank cost is allowed and shows no error.
            const QString expected =
                text.trimmed().isEmpty() ? u"Wajib diisi"_s : u"Harus angka bulat ≥ 0"_s;
            QCOMPARE(part<FormField>(form, u"sellField"_s)->errorText(), expected);
            // A save started in spite of the error would need time to reach the database. Settling
            // first keeps the count from being taken too early.
            QVERIFY(f.settle());
            QCOMPARE(await(f.products().getProducts()).size(), 0);
            return;
        }
        // The null check must come first: once the form is deleted there is nothing left to ask
        // the navigator about.
        QTRY_VERIFY(!form || !f.navigator->isShown(form));
        const auto stored = await(f.products().getProducts());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().costPrice, *value);
        QCOMPARE(stored.first().sellPrice, *value);
    }

    // The checks of "Simpan", typed into the real form. A row that passes is
    // stored with what was typed; one that fails stores nothing.
    void validation_data()
    {
        // Each row gives the five inputs, the five expected messages and the unit that should be
        // stored. A filled storedUnit marks a row that passes, an empty one a row that must be
        // refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("customUnit");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("sell");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("errors"); // name, unit, cost, sell, discount
        QTest::addColumn<QString>("storedUnit"); // empty: nothing stored

        const QStringList none{{}, {}, {}, {}, {}};
        // Builds the list of messages for a single wrong field. The index follows the order of the
        // errors column, so only(4, message) expects the message at the discount and nothing at
        // the other four.
        auto only = [](int field, const QString &message) {
            QStringList errors{{}, {}, {}, {}, {}};
            errors[field] = message;
            return errors;
        };
        QTest::newRow("all fine") << u"Kopi"_s << u"pcs"_s << QString() << u"3000"_s << u"5000"_s
                                  << QString() << none << u"pcs"_s;
        // Three blanks count as an empty name, since the name is trimmed before it is checked.
        QTest::newRow("empty name") << u"   "_s << u"pcs"_s << QString() << QString() << u"5000"_s
                                    << QString() << only(0, u"Nama wajib diisi"_s) << QString();
        // The limit itself is refused: a discount of 10000 on a price of 10000 is no reduction.
        // The row with 9999 below is the largest discount that passes for this price.
        QTest::newRow("discount equal to price")
            << u"Kopi"_s << u"pcs"_s << QString() << QString() << u"10000"_s << u"10000"_s
            << only(4, u"Harus lebih kecil dari harga jual"_s) << QString();
        QTest::newRow("discount above price")
            << u"Kopi"_s << u"pcs"_s << QString() << QString() << u"10000"_s << u"12000"_s
            << only(4, u"Harus lebih kecil dari harga jual"_s) << QString();
        // Zero is allowed as a price but not as a discount, hence the message with > 0 and not the
        // one with ≥ 0.
        QTest::newRow("discount 0") << u"Kopi"_s << u"pcs"_s << QString() << QString() << u"10000"_s
                                    << u"0"_s << only(4, u"Harus angka bulat > 0"_s) << QString();
        QTest::newRow("discount 9999") << u"Kopi"_s << u"pcs"_s << QString() << QString()
                                       << u"10000"_s << u"9999"_s << none << u"pcs"_s;
        // The value 99.5 is below the price, yet it is refused as no whole number before any
        // comparison is made.
        QTest::newRow("discount decimal")
            << u"Kopi"_s << u"pcs"_s << QString() << QString() << u"10000"_s << u"99.5"_s
            << only(4, u"Harus angka bulat > 0"_s) << QString();
        // The selling price is required while the cost, blank in this row too, raises no message.
        QTest::newRow("empty price") << u"Kopi"_s << u"pcs"_s << QString() << QString() << QString()
                                     << QString() << only(3, u"Wajib diisi"_s) << QString();
        QTest::newRow("negative price")
            << u"Kopi"_s << u"pcs"_s << QString() << QString() << u"-5000"_s << QString()
            << only(3, u"Harus angka bulat ≥ 0"_s) << QString();
        // The currency sign and the thousands dots are read away, so 4500 is compared with 5000
        // and passes.
        QTest::newRow("price with thousands dot")
            << u"Kopi"_s << u"pcs"_s << QString() << QString() << u"Rp 5.000"_s << u"4.500"_s
            << none << u"pcs"_s;
        QTest::newRow("negative cost")
            << u"Kopi"_s << u"pcs"_s << QString() << u"-1"_s << u"5000"_s << QString()
            << only(2, u"Harus angka bulat ≥ 0"_s) << QString();
        QTest::newRow("cost in words")
            << u"Kopi"_s << u"pcs"_s << QString() << u"seribu"_s << u"5000"_s << QString()
            << only(2, u"Harus angka bulat ≥ 0"_s) << QString();
        // With no whole-number price there is nothing to compare the discount with.
        QTest::newRow("discount beside a bad price")
            << u"Kopi"_s << u"pcs"_s << QString() << QString() << u"abc"_s << u"7000"_s
            << only(3, u"Harus angka bulat ≥ 0"_s) << QString();
        QTest::newRow("Lainnya without a unit")
            << u"Air"_s << u"Lainnya"_s << u"  "_s << QString() << u"5000"_s << QString()
            << only(1, u"Satuan wajib diisi"_s) << QString();
        // The blanks around a custom unit are dropped before it is stored.
        QTest::newRow("Lainnya galon") << u"Air"_s << u"Lainnya"_s << u" galon "_s << QString()
                                       << u"5000"_s << QString() << none << u"galon"_s;
        // All five fields are wrong at once, and each must show its own message: the checks do not
        // stop at the first mistake.
        QTest::newRow("everything wrong")
            << QString() << u"Lainnya"_s << QString() << u"-1"_s << QString() << u"0"_s
            << QStringList{u"Nama wajib diisi"_s, u"Satuan wajib diisi"_s,
                           u"Harus angka bulat ≥ 0"_s, u"Wajib diisi"_s, u"Harus angka bulat > 0"_s}
            << QString();
    }

    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, customUnit);
        QFETCH(QString, cost);
        QFETCH(QString, sell);
        QFETCH(QString, discount);
        QFETCH(QStringList, errors);
        QFETCH(QString, storedUnit);

        CatalogFixture f;
        QPointer<ProductFormScreen> form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        typeInto(part<FormField>(form, u"nameField"_s), name);
        part<QComboBox>(form, u"unitBox"_s)->setCurrentText(unit);
        // The field for a custom unit belongs to "Lainnya" only. isVisibleTo asks whether the
        // field would be seen if the form were shown, so the answer does not depend on the state
        // of the window.
        QCOMPARE(part<FormField>(form, u"customUnitField"_s)->isVisibleTo(form),
                 unit == u"Lainnya"_s);
        if (part<FormField>(form, u"customUnitField"_s)->isVisibleTo(form))
            typeInto(part<FormField>(form, u"customUnitField"_s), customUnit);
        typeInto(part<FormField>(form, u"costField"_s), cost);
        typeInto(part<FormField>(form, u"sellField"_s), sell);
        typeInto(part<FormField>(form, u"discountField"_s), discount);
        part<PrimaryButton>(form, u"saveButton"_s)->click();

        if (storedUnit.isEmpty()) {
            // Collected in the order of the errors column. The message about the unit sits at the
            // custom unit field, not at the drop-down. A null and an empty QString compare equal,
            // so fields without an error match the blanks in the table.
            const QStringList shown{part<FormField>(form, u"nameField"_s)->errorText(),
                                    part<FormField>(form, u"customUnitField"_s)->errorText(),
                                    part<FormField>(form, u"costField"_s)->errorText(),
                                    part<FormField>(form, u"sellField"_s)->errorText(),
                                    part<FormField>(form, u"discountField"_s)->errorText()};
            QCOMPARE(shown, errors);
            QVERIFY(f.navigator->isShown(form));
            // Checked without waiting: a refused form must not have begun a save at all.
            QVERIFY(!form->isSaving());
            QVERIFY(f.settle());
            QCOMPARE(await(f.products().getProducts()).size(), 0);
            return;
        }
        QTRY_VERIFY(!form || !f.navigator->isShown(form));
        const auto stored = await(f.products().getProducts());
        QCOMPARE(stored.size(), 1);
        const Product &p = stored.first();
        QCOMPARE(p.name, name.trimmed());
        QCOMPARE(p.unit, storedUnit);
        // The same reader that serves the form gives the expected amounts. A blank cost has no
        // value and is stored as 0, whereas a blank discount below stays without a value.
        QCOMPARE(p.costPrice, money::read(cost).value.value_or(0));
        QCOMPARE(p.sellPrice, money::read(sell).value);
        QCOMPARE(p.discountPrice, money::read(discount).value);
        // Fields left blank are stored as no value, not as an empty text.
        QCOMPARE(p.sku, std::nullopt);
        QCOMPARE(p.categoryId, std::nullopt);
        QVERIFY(p.isActive);
    }

    // A text far past its limit, pasted into the form: each field keeps its
    // limit's worth, and that is what is stored.
    void longTextsStopAtTheirLimit()
    {
        CatalogFixture f;
        QPointer<ProductFormScreen> form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        const QString huge(100000, u'x');
        // Chosen before the loop, because the custom unit field is hidden until then and a hidden
        // field cannot be worked.
        part<QComboBox>(form, u"unitBox"_s)->setCurrentText(ProductFormRules::kOtherUnit);
        for (FormField *field :
             {part<FormField>(form, u"nameField"_s), part<FormField>(form, u"skuField"_s),
              part<FormField>(form, u"customUnitField"_s)}) {
            input(field)->setFocus();
            QGuiApplication::clipboard()->setText(huge);
            // Ctrl+V brings in the whole text at once, so the field must cut a single insertion of
            // 100000 characters, not merely refuse further keys.
            QTest::keyClick(input(field), Qt::Key_V, Qt::ControlModifier);
        }
        // Without a price the save would be refused and nothing could be read back.
        typeInto(part<FormField>(form, u"sellField"_s), u"5000"_s);
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        QTRY_VERIFY(!form || !f.navigator->isShown(form));
        const auto stored = await(f.products().getProducts());
        QCOMPARE(stored.size(), 1);
        // The expected texts are built from TextLimits, so the test follows a changed limit by
        // itself.
        QCOMPARE(stored.first().name, QString(TextLimits::kProductName, u'x'));
        QCOMPARE(stored.first().sku, std::optional<QString>(QString(TextLimits::kCode, u'x')));
        QCOMPARE(stored.first().unit, QString(TextLimits::kUnit, u'x'));
    }

    // Saving the empty form raises the name error, which shows in two places: the text at the
    // field and the "error" property of its input. A single typed letter has to clear both,
    // without another save.
    void errorsClearWhenTheFieldIsEdited()
    {
        CatalogFixture f;
        auto *form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        QCOMPARE(part<FormField>(form, u"nameField"_s)->errorText(), u"Nama wajib diisi"_s);
        QVERIFY(part<FormField>(form, u"nameField"_s)->input()->property("error").toBool());
        QTest::keyClicks(input(part<FormField>(form, u"nameField"_s)), u"K"_s);
        QCOMPARE(part<FormField>(form, u"nameField"_s)->errorText(), QString());
        QVERIFY(!part<FormField>(form, u"nameField"_s)->input()->property("error").toBool());
    }

    void discountHelperFollowsTheField()
    {
        CatalogFixture f;
        auto *form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        QVERIFY(!part<FormField>(form, u"discountField"_s)->isHelperShown());
        typeInto(part<FormField>(form, u"discountField"_s), u"9000"_s);
        QCOMPARE(part<FormField>(form, u"discountField"_s)->helperText(),
                 u"Harga jual asli akan dicoret; harga ini dipakai di kasir"_s);
        // Two blanks count as an empty discount, so the helper text goes away again.
        typeInto(part<FormField>(form, u"discountField"_s), u"  "_s);
        QVERIFY(!part<FormField>(form, u"discountField"_s)->isHelperShown());
        // The helper of the cost field does not depend on typing: it is there although nothing was
        // entered.
        QCOMPARE(part<FormField>(form, u"costField"_s)->helperText(),
                 u"Opsional — bisa diatur lewat Stok Masuk"_s);
    }

    // Esc on a half-typed form asks first: "Batal" (or Esc again) keeps the
    // form as typed, "Buang" leaves. Untouched, Esc leaves at once; the back
    // arrow leaves without asking.
    void escapeAsksBeforeThrowingTypingAway()
    {
        CatalogFixture f;
        QPointer<ProductFormScreen> form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        // The keys below go to whichever widget has the focus, so the test waits until the name
        // field has it. Before that, focusWidget() may be null.
        QTRY_COMPARE(QApplication::focusWidget(), input(part<FormField>(form, u"nameField"_s)));
        QTest::keyClicks(QApplication::focusWidget(), u"Kopi Susu"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QWidget *question = nullptr;
        // The assignment inside the macro is meant: it is repeated on every poll, and the last
        // result stays in question. The second pair of parentheses marks it as no mistyped
        // comparison.
        QTRY_VERIFY((question = f.topDialog()));
        QCOMPARE(question->objectName(), u"confirmDialog"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // as "Batal"
        QTRY_VERIFY(!f.topDialog());
        QVERIFY(form);
        // Esc on the question closes only the question. The form has to be the current screen
        // still, with its text untouched.
        QCOMPARE(f.navigator->currentScreen(), form.data());
        QCOMPARE(input(part<FormField>(form, u"nameField"_s))->text(), u"Kopi Susu"_s);
        // The focus must be back in the field before the next key is sent, or Esc would not reach
        // the form.
        QTRY_COMPARE(QApplication::focusWidget(), input(part<FormField>(form, u"nameField"_s)));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(f.topDialog());
        auto *discard = f.topDialog()->findChild<QPushButton *>(u"confirmAction"_s);
        QCOMPARE(discard->text(), u"Buang"_s);
        while (QApplication::focusWidget() != discard)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Space presses the focused button, so this goes the way of a user without a mouse.
        QTest::keyClick(discard, Qt::Key_Space);
        // The form was thrown away, which shows as a null pointer. The count that follows makes
        // sure that leaving did not save it.
        QTRY_VERIFY(!form);
        QVERIFY(f.settle());
        QCOMPARE(await(f.products().getProducts()).size(), 0);

        // Nothing typed: Esc leaves at once.
        form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        QTRY_COMPARE(QApplication::focusWidget(), input(part<FormField>(form, u"nameField"_s)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!form);
        QVERIFY(!f.topDialog());

        // The back arrow leaves as it always did.
        form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        QTRY_COMPARE(QApplication::focusWidget(), input(part<FormField>(form, u"nameField"_s)));
        // Something is typed here on purpose: the same state would bring up the question on Esc,
        // but the back arrow leaves without it.
        QTest::keyClicks(QApplication::focusWidget(), u"Teh"_s);
        part<KasirAppBar>(form, u"kasirAppBar"_s)
            ->findChild<QToolButton *>(u"backButton"_s)
            ->click();
        QTRY_VERIFY(!form);
        QVERIFY(!f.topDialog());
    }

    // Covers which opening stocks lead to a movement. In all six rows the product itself is saved:
    // a text that is no positive number means no opening stock, not an error.
    void openingStock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasVariants");
        QTest::addColumn<qint64>("written"); // 0: no movement
        QTest::newRow("12") << u"12"_s << false << qint64(12);
        // With variants the stock is kept per variant: none for the product itself.
        QTest::newRow("12 with variants on") << u" 12 "_s << true << qint64(0);
        // Unlike the price fields, this one lets a word pass without a message and simply writes
        // no movement.
        QTest::newRow("abc") << u"abc"_s << false << qint64(0);
        QTest::newRow("0") << u"0"_s << false << qint64(0);
        QTest::newRow("-3") << u"-3"_s << false << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0);
    }

    void openingStock()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasVariants);
        QFETCH(qint64, written);

        CatalogFixture f;
        QPointer<ProductFormScreen> form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        typeInto(part<FormField>(form, u"nameField"_s), u"Kopi"_s);
        typeInto(part<FormField>(form, u"sellField"_s), u"5000"_s);
        // Typed before the switch is turned, because the field is disabled once variants are on.
        // The text stays in the field and must be ignored on saving.
        typeInto(part<FormField>(form, u"initialStockField"_s), text);
        if (hasVariants) {
            // Turned with focus and Space, the way it is done from the keyboard.
            part<ToggleSwitch>(form, u"variantsSwitch"_s)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(part<ToggleSwitch>(form, u"variantsSwitch"_s), Qt::Key_Space);
        }
        QCOMPARE(part<ToggleSwitch>(form, u"variantsSwitch"_s)->isChecked(), hasVariants);
        QCOMPARE(part<QLabel>(form, u"saveFirstHint"_s)->isVisibleTo(form), hasVariants);
        // The field says why it takes nothing while variants are on.
        QCOMPARE(input(part<FormField>(form, u"initialStockField"_s))->isEnabled(), !hasVariants);
        QCOMPARE(part<FormField>(form, u"initialStockField"_s)->isHelperShown(), hasVariants);
        if (hasVariants)
            QVERIFY(part<FormField>(form, u"initialStockField"_s)
                        ->helperText()
                        .contains(u"per varian"_s));
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        QTRY_VERIFY(!form);

        const auto stored = await(f.products().getProducts());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().hasVariants, hasVariants);
        // The opening stock is no field of the product. It is read back from the stock history,
        // where it stands as a movement of its own.
        const auto movements = await(f.stock().history(stored.first().id));
        if (written == 0) {
            QCOMPARE(movements.size(), 0);
            return;
        }
        QCOMPARE(movements.size(), 1);
        const StockMovement &m = movements.first();
        // The one movement carries the typed quantity, the type initial and a fixed note. It
        // belongs to the product itself, so variant and reference stay empty, and it names the
        // device that wrote it.
        QCOMPARE(m.qtyChange, written);
        QCOMPARE(m.type, StockMovementType::initial);
        QCOMPARE(m.note, std::optional<QString>(u"Stok awal"_s));
        QCOMPARE(m.variantId, std::nullopt);
        QCOMPARE(m.refType, std::nullopt);
        QCOMPARE(m.deviceId, await(f.context->settingsRepository().deviceId()));
    }

    // The opening stock fails, so the whole save fails: the form stays open,
    // nothing is stored, and trying again makes exactly one product.
    void retryAfterAFailedOpeningStockMakesNoDuplicate()
    {
        CatalogFixture f;
        // Only the stock table refuses writes, so the product row alone would go in. That no
        // product is found afterwards shows that both are written together or not at all.
        refuseWrites(f.context->database(), {.table = StockMovementsTable::kName});
        QPointer<ProductFormScreen> form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        typeInto(part<FormField>(form, u"nameField"_s), u"Kopi"_s);
        typeInto(part<FormField>(form, u"sellField"_s), u"5000"_s);
        typeInto(part<FormField>(form, u"initialStockField"_s), u"12"_s);
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        // Checked right after the click, before the event loop runs again, so the save cannot have
        // reported back yet. The disabled button keeps a second click from starting a second save.
        QVERIFY(form->isSaving());
        QCOMPARE(part<PrimaryButton>(form, u"saveButton"_s)->label(), u"Menyimpan…"_s);
        QVERIFY(!part<PrimaryButton>(form, u"saveButton"_s)->isEnabled());
        QTRY_VERIFY(!form->isSaving());
        QVERIFY(f.navigator->isShown(form));
        QCOMPARE(f.message(), u"Gagal menyimpan produk: disk penuh"_s);
        // After the failure the button must return to its first state, or the user could not try
        // again.
        QCOMPARE(part<PrimaryButton>(form, u"saveButton"_s)->label(), u"Simpan"_s);
        QVERIFY(part<PrimaryButton>(form, u"saveButton"_s)->isEnabled());
        QCOMPARE(input(part<FormField>(form, u"nameField"_s))->text(), u"Kopi"_s);
        QCOMPARE(await(f.products().getProducts()).size(), 0);

        allowWrites(f.context->database());
        // The changed name tells the two attempts apart: the product stored in the end must come
        // from the second one.
        typeInto(part<FormField>(form, u"nameField"_s), u"Kopi Susu"_s);
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        QTRY_VERIFY(!form);
        const auto stored = await(f.products().getProducts());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().name, u"Kopi Susu"_s);
        // A stock of 12, not 24, shows that the failed attempt left no movement behind.
        QCOMPARE(await(f.stock().stockOnHand(stored.first().id)), 12);
    }

    // Picks three times: a picture, a cancelled dialog and the same picture by another path. Each
    // real pick must make a fresh copy, and saving the product must keep the path of the last one.
    void pictureIsCopiedUnderANewName()
    {
        CatalogFixture f;
        QTemporaryDir elsewhere;
        // The folder has to exist, since a path through sub/.. can otherwise not be opened on
        // every system.
        QDir(elsewhere.path()).mkpath(u"sub"_s);
        const QString png = elsewhere.filePath(u"foto produk.png"_s);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(png, "PNG"));
        QFile source(png);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        // A picked path that wanders about still lands where the program says.
        const QString roundabout = elsewhere.filePath(u"sub/../foto produk.png"_s);
        // One answer for each click on the field, in this order. The empty one stands for a
        // cancelled dialog.
        f.platform.imagePicker->answers = {png, std::nullopt, roundabout};

        QPointer<ProductFormScreen> form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        ImagePickerField *field = part<ImagePickerField>(form, u"imagePickerField"_s);
        QVERIFY(!field->showsImage());
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(!form->imagePath().isEmpty());
        const QString first = form->imagePath();
        QVERIFY(field->showsImage());

        QTest::mouseClick(field, Qt::LeftButton); // cancelled: nothing changes
        // Waiting for the second call proves that the picker was really asked. Without it, the
        // unchanged path below could just mean that the click had not been handled yet.
        QTRY_COMPARE(f.platform.imagePicker->calls, 2);
        QVERIFY(f.settle());
        QCOMPARE(form->imagePath(), first);

        QTest::mouseClick(field, Qt::LeftButton);
        // The source is the same file as before, so a different path can only come from a new
        // copy.
        QTRY_VERIFY(form->imagePath() != first);
        const QString second = form->imagePath();

        const QDir store(f.productImagesDir());
        const QStringList files = store.entryList(QDir::Files);
        // Two files for three clicks: the cancelled one left nothing behind.
        QCOMPARE(files.size(), 2);
        for (const QString &copy : {first, second}) {
            const QFileInfo info(copy);
            QCOMPARE(info.absolutePath(), store.absolutePath());
            // The copies end in .jpg although the source is a PNG. The name comes from a fixed
            // pattern and tells nothing about the content.
            QVERIFY2(kCopyName.match(info.fileName()).hasMatch(), qPrintable(info.fileName()));
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes); // the PNG bytes, unchanged
        }
        // The picture is copied, not moved, so the user's own file must still be there.
        QVERIFY(QFile::exists(png));

        typeInto(part<FormField>(form, u"nameField"_s), u"Kopi"_s);
        typeInto(part<FormField>(form, u"sellField"_s), u"5000"_s);
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        QTRY_VERIFY(!form);
        QCOMPARE(await(f.products().getProducts()).first().imagePath,
                 std::optional<QString>(second));
        // Nothing removes a copy, also not the one no longer used.
        QVERIFY(QFile::exists(first));
    }

    // The picked file does not exist, so copying fails. The form has to report it, keep its image
    // path empty and leave no partial file behind.
    void pictureThatCannotBeCopiedSaysSo()
    {
        CatalogFixture f;
        f.platform.imagePicker->answers = {u"/tidak/ada/foto.png"_s};
        auto *form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        QTest::mouseClick(part<ImagePickerField>(form, u"imagePickerField"_s), Qt::LeftButton);
        // Only the start of the message is compared, as the reason after the colon is not fixed
        // here.
        QTRY_VERIFY(f.message().startsWith(u"Gagal menyimpan gambar: "_s));
        QCOMPARE(form->imagePath(), QString());
        // Both outcomes are accepted: the folder was never made, or it was made and holds no file.
        QVERIFY(!QDir(f.productImagesDir()).exists() ||
                QDir(f.productImagesDir()).entryList(QDir::Files).isEmpty());
    }

    // Calls the picture store directly, without a form, for a documents folder that does not exist
    // yet. The missing levels must be made on the way.
    void copyStoreMakesTheFolder()
    {
        QTemporaryDir documents;
        QTemporaryDir elsewhere;
        const QString gif = elsewhere.filePath(u"a.gif"_s);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The format is given by hand because Qt would otherwise choose it by the ending of the
        // file name.
        QVERIFY(image.save(gif, "PNG")); // a picture, whatever its name says
        const QString nested = documents.filePath(u"deeper/docs"_s);
        const QString copy = PictureStore::copyIn(nested, PictureStore::kProductFolder, gif);
        QCOMPARE(QFileInfo(copy).absolutePath(), QDir(nested).filePath(u"product_images"_s));
        // The ending of the source is not taken over: a.gif becomes a copy with .jpg as well.
        QVERIFY(copy.endsWith(u".jpg"_s));
    }

    // Editing a product: the fields take its values, and the form can clear the
    // discount, the SKU and the category.
    void editingClearsDiscountCodeAndCategory()
    {
        CatalogFixture f;
        const Category drinks = await(f.products().createCategory(u"Minuman"_s));
        const Product before = await(f.products().createProduct({.name = u"Air"_s,
                                                                 .sku = u"AIR-19"_s,
                                                                 .categoryId = drinks.id,
                                                                 .unit = u"galon"_s,
                                                                 .costPrice = 15000,
                                                                 .sellPrice = 20000,
                                                                 .discountPrice = 18000,
                                                                 .hasVariants = true}));
        // The third argument is the id of the product, and it turns the form for a new product
        // into one for editing.
        QPointer<ProductFormScreen> form =
            f.push(new ProductFormScreen(*f.context, *f.navigator, before.id));
        QCOMPARE(part<KasirAppBar>(form, u"kasirAppBar"_s)->title(), u"Edit Produk"_s);
        QTRY_VERIFY(form->isLoaded());
        // The values of the product and the list of categories are waited for separately, because
        // the one being there does not say that the other is.
        QTRY_VERIFY(categoriesShown(form));
        QCOMPARE(input(part<FormField>(form, u"nameField"_s))->text(), u"Air"_s);
        QCOMPARE(input(part<FormField>(form, u"skuField"_s))->text(), u"AIR-19"_s);
        // The unit "galon" is not offered by the drop-down, so the form shows "Lainnya" and puts
        // the text into the custom unit field.
        QCOMPARE(part<QComboBox>(form, u"unitBox"_s)->currentText(), u"Lainnya"_s);
        QVERIFY(part<FormField>(form, u"customUnitField"_s)->isVisibleTo(form));
        QCOMPARE(input(part<FormField>(form, u"customUnitField"_s))->text(), u"galon"_s);
        // Amounts are filled in as bare digits, 15000 and not 15.000.
        QCOMPARE(input(part<FormField>(form, u"costField"_s))->text(), u"15000"_s);
        QCOMPARE(input(part<FormField>(form, u"sellField"_s))->text(), u"20000"_s);
        QCOMPARE(input(part<FormField>(form, u"discountField"_s))->text(), u"18000"_s);
        QCOMPARE(part<QComboBox>(form, u"categoryBox"_s)->currentText(), u"Minuman"_s);
        QVERIFY(part<ToggleSwitch>(form, u"activeSwitch"_s)->isChecked());
        QVERIFY(part<ToggleSwitch>(form, u"variantsSwitch"_s)->isChecked());
        // An opening stock can be given only to a new product, so the edit form does not even
        // contain the field.
        QVERIFY(!hasPart<FormField>(form, u"initialStockField"_s));
        QVERIFY(part<QPushButton>(form, u"manageVariants"_s)->isVisibleTo(form));

        input(part<FormField>(form, u"discountField"_s))->clear();
        input(part<FormField>(form, u"skuField"_s))->clear();
        choose(part<QComboBox>(form, u"categoryBox"_s),
               part<QComboBox>(form, u"categoryBox"_s)->findText(u"Tanpa kategori"_s));
        part<ToggleSwitch>(form, u"activeSwitch"_s)->setChecked(false);
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        QTRY_VERIFY(!form);

        // The repository returns an optional. It may be opened unchecked here because the product
        // was created above and never deleted.
        const Product after = *await(f.products().getProductById(before.id));
        QCOMPARE(after.discountPrice, std::nullopt);
        QCOMPARE(after.sku, std::nullopt);
        QCOMPARE(after.categoryId, std::nullopt);
        // The unit was not touched, so it must survive the way through "Lainnya" and back.
        QCOMPARE(after.unit, u"galon"_s);
        QVERIFY(!after.isActive);
        QVERIFY(after.hasVariants);
        // The old creation time shows that the product was updated in place and not written anew.
        QCOMPARE(after.createdAt, before.createdAt);
    }

    // The category of the product is hidden by a soft delete. The form cannot show it any more,
    // but saving without a new choice must not take it away from the product.
    void hiddenCategoryIsKeptUntilAnotherIsChosen()
    {
        CatalogFixture f;
        const Category gone = await(f.products().createCategory(u"Lama"_s));
        await(f.products().createCategory(u"Baru"_s));
        const Product p = f.addProduct(u"Teh"_s, 5000, std::nullopt, gone.id);
        await(f.products().softDeleteCategory(gone.id));

        QPointer<ProductFormScreen> form =
            f.push(new ProductFormScreen(*f.context, *f.navigator, p.id));
        QTRY_VERIFY(form->isLoaded() && categoriesShown(form));
        // An index of -1 means that nothing is chosen. That is not the same as "Tanpa kategori",
        // which is an item of its own and would clear the category on saving.
        QCOMPARE(part<QComboBox>(form, u"categoryBox"_s)->currentIndex(), -1);
        QCOMPARE(part<QComboBox>(form, u"categoryBox"_s)->findText(u"Lama"_s), -1);
        part<PrimaryButton>(form, u"saveButton"_s)->click();
        QTRY_VERIFY(!form);
        QCOMPARE(await(f.products().getProductById(p.id))->categoryId,
                 std::optional<QString>(gone.id));
    }

    void quickAddCategory()
    {
        CatalogFixture f;
        // The sort order 5 leaves room in front, so the category added later can be seen to come
        // first.
        const Category snack = await(f.products().createCategory(u"Snack"_s, 5));
        auto *form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        QTRY_VERIFY(categoriesShown(form));
        QComboBox *box = part<QComboBox>(form, u"categoryBox"_s);
        QCOMPARE(box->itemText(0), u"Tanpa kategori"_s);
        QCOMPARE(box->itemText(box->count() - 1), u"Tambah kategori baru"_s);
        // The last item is a command, not a category. It is known by this marker in its data,
        // which must never be stored as a category id.
        QCOMPARE(box->itemData(box->count() - 1).toString(), u"__add_category__"_s);
        choose(box, box->findText(u"Snack"_s));
        QCOMPARE(form->chosenCategoryId(), std::optional<QString>(snack.id));

        // Cancelled: the choice stays.
        choose(box, box->count() - 1);
        // The box returns to the earlier choice at once, while the dialog is still to come, so the
        // command never stays as the chosen category.
        QCOMPARE(box->currentText(), u"Snack"_s);
        QTRY_VERIFY(f.topDialog() && f.topDialog()->objectName() == u"categoryNameDialog"_s);
        QTest::mouseClick(qobject_cast<QPushButton *>(buttonWithText(f.topDialog(), u"Batal"_s)),
                          Qt::LeftButton);
        QTRY_VERIFY(!f.topDialog());
        QCOMPARE(form->chosenCategoryId(), std::optional<QString>(snack.id));
        // Cancelling must not have created anything: Snack is still the only category.
        QCOMPARE(categoriesOf(f).size(), 1);

        // Saved with Enter: created first in line and chosen.
        choose(box, box->count() - 1);
        QTRY_VERIFY(f.topDialog());
        auto *field = f.topDialog()->findChild<QLineEdit *>(u"categoryNameField"_s);
        QCOMPARE(field->placeholderText(), u"Nama kategori"_s);
        // The typed keys are sent to the field directly, but waiting for the focus shows that a
        // user could start typing at once.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, u"  Minuman "_s);
        QTest::keyClick(field, Qt::Key_Return);
        // The new category is chosen only after it has been stored, so a changed choice also tells
        // that the database can be read.
        QTRY_VERIFY(form->chosenCategoryId() != std::optional<QString>(snack.id));
        const QList<Category> categories = categoriesOf(f);
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories.first().name, u"Minuman"_s);
        // The new category gets the order 0 and stands before Snack with its 5. The blanks around
        // its name are gone.
        QCOMPARE(categories.first().sortOrder, 0);
        QCOMPARE(form->chosenCategoryId(), std::optional<QString>(categories.first().id));
        // The text is waited for separately, since the box can show the new name only after its
        // list has been loaded again.
        QTRY_COMPARE(box->currentText(), u"Minuman"_s);

        // A name far past its limit keeps its limit's worth.
        choose(box, box->count() - 1);
        QTRY_VERIFY(f.topDialog());
        field = f.topDialog()->findChild<QLineEdit *>(u"categoryNameField"_s);
        QTRY_VERIFY(field->hasFocus());
        // A paste of 5000 characters must be cut to the limit for category names, as in the fields
        // of the form itself.
        QGuiApplication::clipboard()->setText(QString(5000, u'k'));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(categoriesOf(f).size(), 3);
        QStringList names;
        for (const Category &c : categoriesOf(f))
            names << c.name;
        // Searched for by name, so the test does not depend on where the third category is sorted
        // in.
        QVERIFY(names.contains(QString(TextLimits::kCategoryName, u'k')));
    }

    // The scan action starts no scanner. It puts the focus into the SKU field, where a hand
    // scanner types its code like a keyboard, and tells the user so.
    void scanButtonFocusesTheCodeField()
    {
        CatalogFixture f;
        auto *form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        QCOMPARE(part<QAction>(form, u"scanBarcode"_s)->toolTip(), u"Pindai barcode"_s);
        part<QAction>(form, u"scanBarcode"_s)->trigger();
        QTRY_VERIFY(part<FormField>(form, u"skuField"_s)->input()->hasFocus());
        QCOMPARE(f.message(), u"Field SKU sudah aktif — tembak barcode dengan alat scanner, atau "
                              u"ketik kode secara manual."_s);
    }

    // The rows stand on both sides of the limit: at 599 pixels the fields are stacked, from 600 on
    // they stand in pairs.
    void pairsFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("599 narrow") << 599 << false;
        QTest::newRow("600 wide") << 600 << true;
        QTest::newRow("1000 wide") << 1000 << true;
    }

    void pairsFollowTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        CatalogFixture f(QSize(width, 800));
        auto *form = f.push(new ProductFormScreen(*f.context, *f.navigator));
        // The form must have taken the width of the window, and the layout must have placed the
        // fields, before positions mean anything.
        QTRY_COMPARE(form->width(), width);
        QCOMPARE(form->isWide(), wide);
        QTRY_VERIFY(part<FormField>(form, u"skuField"_s)->width() > 0);
        // Two fields of a pair have the same top edge when they stand side by side, and different
        // ones when they are stacked.
        const bool sideBySide = yOf(part<FormField>(form, u"nameField"_s), form) ==
                                yOf(part<FormField>(form, u"skuField"_s), form);
        QCOMPARE(sideBySide, wide);
        QCOMPARE(yOf(part<FormField>(form, u"costField"_s), form) ==
                     yOf(part<FormField>(form, u"sellField"_s), form),
                 wide);
        // This pair needs the form for a new product, as the opening stock is missing when
        // editing.
        QCOMPARE(yOf(part<FormField>(form, u"discountField"_s), form) ==
                     yOf(part<FormField>(form, u"initialStockField"_s), form),
                 wide);
        // One pixel of difference is allowed because an odd width cannot be halved: 301 becomes
        // 151 and 150.
        if (wide)
            QVERIFY(qAbs(part<FormField>(form, u"nameField"_s)->width() -
                         part<FormField>(form, u"skuField"_s)->width()) <= 1);
    }

    // Opens the form for a stored product, because the variant screen needs a product id to work
    // on.
    void manageVariantsOpensTheVariantScreen()
    {
        CatalogFixture f;
        const Product p = f.addProduct(u"Kaos"_s);
        auto *form = f.push(new ProductFormScreen(*f.context, *f.navigator, p.id));
        QTRY_VERIFY(form->isLoaded());
        QVERIFY(!part<QPushButton>(form, u"manageVariants"_s)->isVisibleTo(form));
        // The button follows the switch at once. The product is still stored without variants at
        // this point.
        part<ToggleSwitch>(form, u"variantsSwitch"_s)->click();
        QVERIFY(part<QPushButton>(form, u"manageVariants"_s)->isVisibleTo(form));
        part<QPushButton>(form, u"manageVariants"_s)->click();
        QTRY_VERIFY(qobject_cast<VariantManagementScreen *>(f.navigator->currentScreen()));
        // The variant screen must have been given the id of this very product, not just have been
        // opened.
        QCOMPARE(qobject_cast<VariantManagementScreen *>(f.navigator->currentScreen())->productId(),
                 p.id);
    }
};

QTEST_MAIN(TestProductForm)
#include "tst_product_form.moc"
