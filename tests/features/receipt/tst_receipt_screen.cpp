// The receipt card and screen: what the card shows, the four ways to hand the
// receipt out through the platform's fakes, the WhatsApp link and its keys.
#include "data/providers/app_context.h"
#include "data/repositories/receipt_service.h"
#include "features/receipt/receipt_screen.h"
#include "features/receipt/receipt_view.h"
#include "support/screen_parts.h"
#include "support/window_fixture.h"
#include "ui/app_theme.h"
#include "ui/floating_message.h"
#include "ui/key_hub.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace warmika;
using namespace warmika::test;

namespace {

// The amounts agree with each other: 3 x 5000 gives 15000, and 20000 paid leaves 5000 change.
// Tests that need another case copy this and overwrite fields, so a changed amount here must keep
// the sums right. Tax and cashier name stay unset, and the check for a missing "Pajak" row relies
// on that.
Receipt sampleReceipt()
{
    Receipt r;
    r.storeName = u"Warung Sari"_s;
    r.storeAddress = u"Jl. Melati 5"_s;
    r.storePhone = u"0812"_s;
    r.storeEmail = u"sari@contoh.id"_s;
    r.footer = u"Terima kasih atas kunjungan Anda"_s;
    r.invoiceNo = u"INV-20250131-142305-3f9c2a1b"_s;
    r.dateTime = QDateTime(QDate(2025, 1, 31), QTime(7, 23, 5), Qt::UTC);
    r.lines = {{u"Teh Botol"_s, 3, 5000, 15000}};
    r.subtotal = 15000;
    r.total = 15000;
    r.paid = 20000;
    r.change = 5000;
    r.paymentMethod = PaymentMethod::cash;
    return r;
}

// A share sheet that stays open until the test closes it.
class PendingSharer : public Sharer
{
public:
    // Counts calls, so a test can tell an ignored key press from one that reached the sharer.
    int texts = 0;
    // Belongs to the latest shareText call and is null before the first one.
    std::shared_ptr<QPromise<Outcome>> open;

    QFuture<Outcome> shareText(const QString &, const QString &) override
    {
        ++texts;
        // A second call drops the earlier promise, and a QPromise destroyed unfinished cancels its
        // future. Call close() between two shares.
        open = std::make_shared<QPromise<Outcome>>();
        open->start();
        return open->future();
    }
    QFuture<Outcome> shareFile(const QByteArray &, const QString &, const QString &,
                               const QString &) override
    {
        return QtFuture::makeReadyFuture(Outcome::Shared);
    }
    // Needs an earlier shareText, and one call per share. The result goes in before finish(),
    // since a finished promise takes no more results.
    void close()
    {
        open->addResult(Outcome::Shared);
        open->finish();
    }
};

// Puts the receipt screen on top of the window's navigator. An empty phone stands for a receipt
// without a customer number, and a null sharer keeps the platform's recording fake in place.
struct Fixture : test::WindowFixture
{
    ReceiptScreen *screen = nullptr;

    explicit Fixture(std::optional<QString> phone = std::nullopt,
                     std::shared_ptr<Sharer> sharer = {})
        : WindowFixture({.size = {1000, 760}, .registry = {.services = [sharer](auto &services) {
                                                  if (sharer)
                                                      services.sharer = sharer;
                                              }}})
    {
        screen = new ReceiptScreen(*context, *navigator, sampleReceipt(), phone);
        navigator->push(screen);
    }

    // Looks in the topmost content rather than in the screen, so null means that the prompt is not
    // on top. Tests poll this both to await the prompt and to see it gone.
    QLineEdit *phoneField() const
    {
        QWidget *top = navigator->topmostContent();
        return top ? top->findChild<QLineEdit *>(u"whatsAppPhone"_s) : nullptr;
    }
};

} // namespace

// Apart from the theme, the tests share nothing: each one builds its own view or window. Between
// two actions on the same screen they wait for isBusy() to clear, because a key pressed earlier
// would be ignored.
class TestReceiptScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::applyLight(*qApp); }

    void viewShowsTheSaleNotTheShopsContacts()
    {
        // The sample's phone and email stay filled in and a cashier is added, so the checks for
        // their absence have something to catch.
        Receipt card = sampleReceipt();
        card.paymentMethod = PaymentMethod::edc;
        card.edcBank = u"BCA"_s;
        card.cashierName = u"Rina"_s;
        ReceiptView view(card);
        const QStringList texts = labelTexts(&view);
        QVERIFY(texts.contains(u"Warung Sari"_s));
        QVERIFY(texts.contains(u"Jl. Melati 5"_s));
        QVERIFY(texts.contains(u"Invoice: INV-20250131-142305-3f9c2a1b"_s));
        QVERIFY(texts.contains(u"Metode: EDC / Kartu"_s)); // never the bank on screen
        QVERIFY(texts.contains(u"3 x Rp 5.000"_s));
        QVERIFY(texts.contains(u"Rp 15.000"_s));
        QVERIFY(texts.contains(u"Kembali"_s));
        QVERIFY(!texts.contains(u"Pajak"_s)); // no tax, no row
        // Searches inside every label, because a contact could also turn up as part of a longer
        // text.
        for (const QString &text : texts) {
            QVERIFY2(!text.contains(u"0812"_s) && !text.contains(u"sari@"_s) &&
                         !text.startsWith(u"Kasir"_s),
                     qPrintable(text));
        }

        // An unpaid sale with tax: 15000 + 1650 = 16650, and 0 paid gives a change of -16650. The
        // view has to present that negative change as a debt, with a positive amount.
        Receipt credit = sampleReceipt();
        credit.paymentMethod = PaymentMethod::credit;
        credit.tax = 1650;
        credit.total = 16650;
        credit.paid = 0;
        credit.change = -16650;
        credit.storeAddress.clear();
        const ReceiptView creditView(credit);
        const QStringList creditTexts = labelTexts(&creditView);
        QVERIFY(creditTexts.contains(u"Sisa Utang"_s));
        QVERIFY(creditTexts.contains(u"Rp 16.650"_s));
        QVERIFY(creditTexts.contains(u"Pajak"_s));
        QVERIFY(creditTexts.contains(u"Metode: Utang"_s));
        QVERIFY(!creditTexts.contains(QString())); // no empty address row
    }

    void fourActionsThroughThePlatform()
    {
        Fixture f;
        const Receipt receipt = sampleReceipt();

        press(Qt::Key_F5);
        // The fake records the job only once the PDF is ready, so the count is polled. The wait
        // for isBusy() below then lets the next action through.
        QTRY_COMPARE(f.platform.pdfPrinter->jobs.size(), 1);
        QVERIFY(f.platform.pdfPrinter->jobs.constFirst().pdf.startsWith("%PDF"));
        QCOMPARE(f.platform.pdfPrinter->jobs.constFirst().name, receipt.invoiceNo);
        QTRY_VERIFY(!f.screen->isBusy());

        QTest::mouseClick(part<QPushButton>(f.screen, u"shareText"_s), Qt::LeftButton);
        // Comparing the whole list also proves that the text was shared exactly once.
        QTRY_COMPARE(f.platform.sharer->texts, QStringList{ReceiptService::renderAsText(receipt)});
        QTRY_VERIFY(!f.screen->isBusy());

        press(Qt::Key_F7);
        QTRY_COMPARE(f.platform.sharer->files.size(), 1);
        QCOMPARE(f.platform.sharer->files.constFirst().fileName,
                 u"INV-20250131-142305-3f9c2a1b.pdf"_s);
        QCOMPARE(f.platform.sharer->files.constFirst().mimeType, u"application/pdf"_s);
        QVERIFY(f.platform.sharer->files.constFirst().bytes.startsWith("%PDF"));
        QTRY_VERIFY(!f.screen->isBusy());

        press(Qt::Key_F8);
        QLineEdit *phone = nullptr;
        // The assignment sits inside the macro so that every poll looks the field up again,
        // leaving the pointer set once the prompt appears.
        QTRY_VERIFY((phone = f.phoneField()));
        QCOMPARE(phone->text(), QString()); // no customer, nothing to prefill
        QCOMPARE(QApplication::focusWidget(), phone);
        QTest::keyClicks(phone, u"0812-3456-7890"_s);
        press(Qt::Key_Return);
        QTRY_COMPARE(f.platform.urlOpener->opened.size(), 1);
        const QUrl link = f.platform.urlOpener->opened.constFirst();
        // The dashes are dropped and the leading 0 becomes 62, so 0812-3456-7890 turns into
        // 6281234567890.
        QCOMPARE(link.path(), u"/6281234567890"_s);
        // The receipt text is percent-encoded in the link, so it must be fully decoded before it
        // can equal the plain rendering.
        QCOMPARE(QUrlQuery(link).queryItemValue(u"text"_s, QUrl::FullyDecoded),
                 ReceiptService::renderAsText(receipt));
        QTRY_VERIFY(!f.screen->isBusy());
        QCOMPARE(f.message(), QString());
    }

    void failuresSayGagal()
    {
        Fixture f(u"0812 1111"_s);
        f.platform.pdfPrinter->failure = u"printer mati"_s;
        press(Qt::Key_F5);
        // The printer's own error text is passed on behind the prefix, whereas a refused link
        // further down gets a fixed sentence.
        QTRY_COMPARE(f.message(), u"Gagal: printer mati"_s);
        QTRY_VERIFY(!f.screen->isBusy());
        // A failed print must leave the button usable for another try.
        QVERIFY(part<QPushButton>(f.screen, u"printPdf"_s)->isEnabled());

        f.platform.urlOpener->answer = false;
        press(Qt::Key_F8);
        QTRY_VERIFY(f.phoneField());
        QCOMPARE(f.phoneField()->text(), u"0812 1111"_s); // the customer's number
        QTest::mouseClick(f.navigator->findChild<QPushButton *>(u"whatsAppSend"_s), Qt::LeftButton);
        // The printer message may still be showing at this point, so the comparison polls until
        // the new one replaces it.
        QTRY_COMPARE(f.message(), u"Gagal: Tidak bisa membuka WhatsApp"_s);
        QTRY_VERIFY(!f.screen->isBusy());
    }

    void phonePromptCancelOrBlankSendsNothing()
    {
        Fixture f(u"0812"_s);
        QTest::mouseClick(part<QPushButton>(f.screen, u"sendWhatsApp"_s), Qt::LeftButton);
        QTRY_VERIFY(f.phoneField());
        QTest::mouseClick(f.navigator->findChild<QPushButton *>(u"whatsAppCancel"_s),
                          Qt::LeftButton);
        QTRY_VERIFY(!f.screen->isBusy());

        press(Qt::Key_F8);
        QTRY_VERIFY(f.phoneField());
        // Replaces the prefilled number with spaces only, which must count as no number at all.
        f.phoneField()->setText(u"   "_s);
        press(Qt::Key_Return);
        QTRY_VERIFY(!f.screen->isBusy());
        // Covers both rounds, the cancelled and the blank one. Neither counts as a failure, so no
        // message appears either.
        QVERIFY(f.platform.urlOpener->opened.isEmpty());
        QCOMPARE(f.message(), QString());
    }

    void escInThePromptClosesOnlyThePrompt()
    {
        Fixture f;
        press(Qt::Key_F8);
        QTRY_VERIFY(f.phoneField());
        // An open prompt already makes the screen busy, before anything is sent.
        QVERIFY(f.screen->isBusy());
        // While busy the screen leaves every key alone.
        press(Qt::Key_F6);
        QVERIFY(f.platform.sharer->texts.isEmpty());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!f.phoneField());
        QCOMPARE(f.navigator->currentScreen(), static_cast<QWidget *>(f.screen));
        // Without this wait the second Esc could arrive while the screen still ignores keys.
        QTRY_VERIFY(!f.screen->isBusy());
        // Now Esc closes the screen.
        press(Qt::Key_Escape);
        QTRY_VERIFY(f.navigator->currentScreen() != static_cast<QWidget *>(f.screen));
    }

    void secondF6WhileBusyIsIgnored()
    {
        auto sharer = std::make_shared<PendingSharer>();
        Fixture f(std::nullopt, sharer);
        press(Qt::Key_F6);
        press(Qt::Key_F6);
        // Compared without polling: the first F6 has to reach the sharer during the key press
        // itself, and the second must add nothing.
        QCOMPARE(sharer->texts, 1);
        QVERIFY(f.screen->isBusy());
        QVERIFY(!part<QPushButton>(f.screen, u"shareText"_s)->isEnabled());
        // Closing stays possible during a share, so a sheet that never answers cannot trap the
        // user.
        QVERIFY(part<PrimaryButton>(f.screen, u"closeReceipt"_s)->isEnabled());
        sharer->close();
        QTRY_VERIFY(!f.screen->isBusy());
        // Shows that the block ends with the share and does not outlast it.
        press(Qt::Key_F6);
        QCOMPARE(sharer->texts, 2);
        sharer->close();
        QTRY_VERIFY(!f.screen->isBusy());
    }

    void closingWhileAShareIsOpen()
    {
        auto sharer = std::make_shared<PendingSharer>();
        Fixture f(std::nullopt, sharer);
        press(Qt::Key_F6);
        QVERIFY(f.screen->isBusy());
        // Becomes null when the screen is deleted, while f.screen would keep pointing at freed
        // memory.
        QPointer<ReceiptScreen> screen = f.screen;
        QTest::mouseClick(part<PrimaryButton>(f.screen, u"closeReceipt"_s), Qt::LeftButton);
        QTRY_VERIFY(!screen);
        sharer->close(); // the late answer finds no screen, and nothing breaks
        // Lets work queued by the late answer run while the window still exists, so a crash would
        // show up in this test.
        test::drainEvents();
    }
};

// Creates the QApplication that initTestCase uses, then runs the slots. The moc include has to
// follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReceiptScreen)
#include "tst_receipt_screen.moc"
