/*
 * Checks the cart and the held carts with no window or database, by calling the two notifiers
 * directly and comparing lines, totals, signals and recorded sounds. Line lists are compared as
 * short strings of key and quantity, so order, merging and amounts are checked together. A signal
 * spy counts from the moment it is made, so its place among the set-up steps decides which changes
 * it sees.
 */
#include "data/providers/cart_notifier.h"
#include "data/providers/held_carts_notifier.h"
#include "platform/testing/recording_sounds.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// Derives the other fields from the arguments: "kaos", 50000 and variant "A" give the name "Kaos -
// A", the code "SKU-kaos" and a cost of 25000. Variants of one product share a code here, so it
// cannot tell their lines apart.
CartNotifier::AddProduct product(const QString &id, qint64 price,
                                 std::optional<QString> variant = std::nullopt)
{
    return {.productId = id,
            .variantId = variant,
            .name = variant ? QString(u"Kaos - "_s + *variant) : u"Produk "_s + id,
            .sku = u"SKU-"_s + id,
            .price = price,
            .costPrice = price / 2};
}

// Two units under the key "kopi|" become "kopi|x2", and two of variant A become "kaos|Ax2". The
// cart's order is kept, so a comparison also fails when lines move.
QStringList keysOf(const QList<CartItem> &items)
{
    QStringList out;
    for (const CartItem &item : items)
        out << item.lineKey() + u'x' + QString::number(item.qty);
    return out;
}

} // namespace

class TestCart : public QObject
{
    Q_OBJECT

private:
    // Shared with the notifiers under test, so a test can read here what they played.
    std::shared_ptr<testing::RecordingSounds> m_sounds;

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so the list of played sounds
    // starts empty every time.
    void init() { m_sounds = std::make_shared<testing::RecordingSounds>(); }

    // The bar is there even without a variant, which is why plain products are addressed as "a|"
    // in the other tests.
    void lineKeys()
    {
        QCOMPARE(CartItem::lineKeyOf(u"p1"_s, std::nullopt), u"p1|"_s);
        QCOMPARE(CartItem::lineKeyOf(u"p1"_s, u"v2"_s), u"p1|v2"_s);
    }

    void addingMergesByKeyAndKeepsTheFirstPrice()
    {
        CartNotifier cart(m_sounds);
        QSignalSpy changed(&cart, &CartNotifier::changed);
        cart.addProduct(product(u"kopi"_s, 10000));
        cart.addProduct(product(u"kaos"_s, 50000, u"A"_s));
        cart.addProduct(product(u"kaos"_s, 50000, u"B"_s));
        cart.addProduct(product(u"kaos"_s, 50000, u"A"_s));
        // The price went up since the line was made: the line keeps 10000.
        CartNotifier::AddProduct dearer = product(u"kopi"_s, 12000);
        // Name, price and cost all differ from the first add, so the checks below would show any
        // field that a merge overwrote.
        dearer.name = u"Kopi Baru"_s;
        cart.addProduct(dearer);

        // Lines stand in the order of their first add; the later units of kaos A and kopi join
        // their lines without moving them.
        QCOMPARE(keysOf(cart.items()), (QStringList{u"kopi|x2"_s, u"kaos|Ax2"_s, u"kaos|Bx1"_s}));
        const CartItem &kopi = cart.items().first();
        QCOMPARE(kopi.price, 10000);
        QCOMPARE(kopi.costPrice, 5000);
        QCOMPARE(kopi.name, u"Produk kopi"_s);
        QCOMPARE(kopi.sku, std::optional<QString>(u"SKU-kopi"_s));
        QCOMPARE(kopi.variantId, std::optional<QString>());
        QCOMPARE(kopi.lineAmount(), 20000);
        QCOMPARE(cart.subtotal(), 20000 + 100000 + 50000);
        // Counts units, not lines: 2 + 2 + 1. Merging adds also beep and signal, so the five calls
        // give five of each.
        QCOMPARE(cart.itemCount(), 5);
        QCOMPARE(m_sounds->played, QStringList(5, u"add"_s));
        QCOMPARE(changed.count(), 5);
    }

    // Each row starts from three of "a|" and two of "b|"; notified tells whether the change signal
    // is expected.
    void setQtyAndRemove_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("notified");
        QTest::newRow("set") << u"b|"_s << qint64(5) << QStringList{u"a|x3"_s, u"b|x5"_s} << true;
        QTest::newRow("zero removes") << u"a|"_s << qint64(0) << QStringList{u"b|x2"_s} << true;
        QTest::newRow("negative removes")
            << u"b|"_s << qint64(-4) << QStringList{u"a|x3"_s} << true;
        QTest::newRow("unknown key")
            << u"c|"_s << qint64(5) << QStringList{u"a|x3"_s, u"b|x2"_s} << false;
        QTest::newRow("no upper bound")
            << u"a|"_s << qint64(100000) << QStringList{u"a|x100000"_s, u"b|x2"_s} << true;
    }

    void setQtyAndRemove()
    {
        QFETCH(QString, key);
        QFETCH(qint64, qty);
        QFETCH(QStringList, expected);
        QFETCH(bool, notified);
        CartNotifier cart(m_sounds);
        // Fills the cart without addProduct, so no "add" sound is recorded and the silence check
        // at the end holds.
        cart.replaceItems({{.productId = u"a"_s, .name = u"A"_s, .price = 1000, .qty = 3},
                           {.productId = u"b"_s, .name = u"B"_s, .price = 2000, .qty = 2}});
        // Made after the cart is filled, so that filling it is not counted.
        QSignalSpy changed(&cart, &CartNotifier::changed);
        cart.setQty(key, qty);
        QCOMPARE(keysOf(cart.items()), expected);
        QCOMPARE(changed.count(), notified ? 1 : 0);
        QVERIFY(m_sounds->played.isEmpty()); // quantities change silently
    }

    void emptyTotalsAndClear()
    {
        CartNotifier cart; // no sounds: silent, still works
        QCOMPARE(cart.subtotal(), 0);
        QCOMPARE(cart.itemCount(), 0);
        cart.addProduct(product(u"a"_s, 700));
        QSignalSpy changed(&cart, &CartNotifier::changed);
        // Differs from setQty, which sends no signal for an unknown key.
        cart.removeItem(u"zzz|"_s); // publishes even without a match
        QCOMPARE(changed.count(), 1);
        QCOMPARE(cart.items().size(), 1);
        cart.clear();
        QVERIFY(cart.isEmpty());
        QCOMPARE(cart.subtotal(), 0);
    }

    // After a sale only what was sold leaves: a unit added while the sale was
    // being stored stays for the next customer.
    void amountsPastTheRangeAreRefused()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        CartNotifier cart(m_sounds);
        QSignalSpy refused(&cart, &CartNotifier::limitReached);
        QVERIFY(cart.addProduct(product(u"emas"_s, max / 2)));
        QVERIFY(cart.addProduct(product(u"emas"_s, max / 2))); // 2 × (max / 2) still fits
        // The maximum is odd, so halving and doubling it leaves the subtotal one below the
        // maximum; adding 2 would pass it by one.
        QVERIFY(!cart.addProduct(product(u"perak"_s, 2)));     // the sum would not
        // The same limit holds when the unit would join an existing line instead of making a new
        // one.
        QVERIFY(!cart.addProduct(product(u"emas"_s, max / 2)));
        QCOMPARE(refused.count(), 2);
        QCOMPARE(keysOf(cart.items()), QStringList{u"emas|x2"_s});
        QCOMPARE(cart.subtotal(), max / 2 * 2);
        QCOMPARE(m_sounds->played.count(u"add"_s), 2); // no beep for a refused line

        QSignalSpy changed(&cart, &CartNotifier::changed);
        // Three halves of the maximum do not fit. The refusal returns false and leaves the
        // quantity at 2.
        QVERIFY(!cart.setQty(u"emas|"_s, 3));
        QCOMPARE(refused.count(), 3);
        QCOMPARE(keysOf(cart.items()), QStringList{u"emas|x2"_s});
        QCOMPARE(changed.count(), 1); // shown again as it is, for a stepper that moved
        QVERIFY(cart.setQty(u"emas|"_s, 1));
        QCOMPARE(cart.subtotal(), max / 2);

        QVERIFY(CartNotifier::fitsLimits(cart.items()));
        // A single line can overflow by itself, since its price times 2 is already too large. The
        // check works on a plain list, without a cart.
        QVERIFY(!CartNotifier::fitsLimits({CartItem{.productId = u"x"_s, .price = max, .qty = 2}}));
    }

    void removeSoldTakesOutExactlyTheSale()
    {
        CartNotifier cart;
        cart.addProduct(product(u"kopi"_s, 10000));
        cart.addProduct(product(u"teh"_s, 5000));
        // A copy taken before the later adds, so it keeps one kopi and one teh while the cart
        // grows.
        const QList<CartItem> sold = cart.items();
        cart.addProduct(product(u"kopi"_s, 10000));
        cart.addProduct(product(u"roti"_s, 8000));
        // Quantities are subtracted by line: kopi goes from 2 to 1, teh reaches 0 and its line
        // disappears, and roti was not sold so it stays.
        cart.removeSold(toSaleItemInputs(sold));
        QCOMPARE(keysOf(cart.items()), (QStringList{u"kopi|x1"_s, u"roti|x1"_s}));
        cart.removeSold(toSaleItemInputs(cart.items()));
        QVERIFY(cart.isEmpty());
    }

    void heldCartKeepsWhatItSaw()
    {
        CartNotifier cart(m_sounds);
        HeldCartsNotifier held(m_sounds);
        cart.addProduct(product(u"a"_s, 3000));
        cart.addProduct(product(u"a"_s, 3000));
        cart.addProduct(product(u"b"_s, 1500));

        // The second of slack keeps the later comparison true even if heldAt were cut to whole
        // seconds.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        // hold receives just the list, so emptying the cart is the caller's step. The changes that
        // follow show that the held lines are independent of the cart.
        held.hold(cart.items());
        cart.clear();
        cart.addProduct(product(u"c"_s, 99));
        cart.setQty(u"c|"_s, 9);

        QCOMPARE(held.heldCarts().size(), 1);
        const HeldCart &parked = held.heldCarts().first();
        QCOMPARE(keysOf(parked.items), (QStringList{u"a|x2"_s, u"b|x1"_s}));
        // 2 × 3000 + 1 × 1500.
        QCOMPARE(parked.subtotal(), 7500);
        QCOMPARE(parked.itemCount(), 3);
        QVERIFY(parked.heldAt >= before);
        QCOMPARE(parked.heldAt.timeSpec(), Qt::UTC);
        // The id must be a lower-case version 4 UUID; the anchors reject the braces that QUuid
        // adds by default.
        QVERIFY(
            QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"_s)
                .match(parked.id)
                .hasMatch());
        QCOMPARE(m_sounds->played,
                 (QStringList{u"add"_s, u"add"_s, u"add"_s, u"hold"_s, u"add"_s}));
    }

    void resumeAndDiscard()
    {
        HeldCartsNotifier held(m_sounds);
        const QList<CartItem> first{{.productId = u"a"_s, .name = u"A"_s, .price = 1, .qty = 1}};
        const QList<CartItem> second{{.productId = u"b"_s, .name = u"B"_s, .price = 2, .qty = 2}};
        const QList<CartItem> third{{.productId = u"c"_s, .name = u"C"_s, .price = 3, .qty = 3}};
        held.hold(first);
        held.hold(second);
        held.hold(third);
        QCOMPARE(held.heldCarts().size(), 3);
        QCOMPARE(held.heldCarts().at(0).items, first); // oldest first
        QCOMPARE(held.heldCarts().at(2).items, third);
        const QString firstId = held.heldCarts().at(0).id;
        const QString secondId = held.heldCarts().at(1).id;
        QVERIFY(firstId != secondId);
        // Drops the three "hold" sounds, so the checks below see what resuming and discarding
        // play.
        m_sounds->played.clear();

        QSignalSpy changed(&held, &HeldCartsNotifier::changed);
        QCOMPARE(held.resume(u"nope"_s), std::nullopt);
        QCOMPARE(held.heldCarts().size(), 3);
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_sounds->played.isEmpty());

        // Taking the middle cart shows that the lookup goes by id and that the others keep their
        // order.
        QCOMPARE(held.resume(secondId), std::optional<QList<CartItem>>(second));
        QCOMPARE(m_sounds->played, QStringList{u"resume"_s});
        QCOMPARE(held.heldCarts().size(), 2);
        QCOMPARE(held.heldCarts().at(0).id, firstId);
        // Resuming takes the cart out of the list, so the same id gives nothing the second time.
        QCOMPARE(held.resume(secondId), std::nullopt);

        held.discard(firstId);
        QCOMPARE(held.heldCarts().size(), 1);
        QCOMPARE(held.heldCarts().first().items, third);
        QCOMPARE(m_sounds->played, QStringList{u"resume"_s}); // discarding is silent

        // Resuming into the cart replaces what it held.
        CartNotifier cart(m_sounds);
        cart.addProduct(product(u"z"_s, 5));
        // The id was just read from the list, so the optional holds a value and can be
        // dereferenced. The "z" line is dropped, not merged.
        cart.replaceItems(*held.resume(held.heldCarts().first().id));
        QCOMPARE(keysOf(cart.items()), QStringList{u"c|x3"_s});
        QVERIFY(held.heldCarts().isEmpty());
    }

    void cartLineBecomesSaleLine()
    {
        // Price and cost differ, so a conversion that swapped them would fail the comparison.
        const CartItem item{.productId = u"p"_s,
                            .variantId = u"v"_s,
                            .name = u"Kaos - Merah"_s,
                            .sku = u"KM"_s,
                            .price = 50000,
                            .costPrice = 30000,
                            .qty = 2};
        const SaleItemInput input = toSaleItemInput(item);
        QCOMPARE(input,
                 (SaleItemInput{u"p"_s, u"v"_s, u"Kaos - Merah"_s, u"KM"_s, 50000, 30000, 2}));
    }
};

// Starts a QCoreApplication without a GUI, so tests in this class cannot create widgets.
QTEST_GUILESS_MAIN(TestCart)
#include "tst_cart.moc"
