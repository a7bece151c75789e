// Renders a sample screen built from every shared building block, as the
// program draws it, at the wide and the narrow window size. The pictures land
// in the build tree (screenshots/) for a look by eye; the test checks that they
// were drawn and that nothing spills out of the window.
#include "support/screen_settle.h"
#include "ui/app_theme.h"
#include "ui/dialog_card.h"
#include "ui/kasir_app_bar.h"
#include "ui/key_badge.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"
#include "ui/primary_button.h"
#include "ui/qty_stepper.h"
#include "ui/secondary_button.h"
#include "ui/summary_row.h"

#include "core/responsive.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace warmika;

namespace {

// Builds one cart row: the name over a muted price line, which take the spare width, and a stepper
// at the right. The row comes back without a parent, so the caller must add it to a layout that
// gives it an owner.
QWidget *cartLine(const QString &name, qint64 price, int qty)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *text = new QVBoxLayout;
    auto *title = new QLabel(name);
    title->setStyleSheet(u"font-size: 15px; font-weight: 600;"_s);
    // The markers fill in order, so 2500 and 2 give "Rp 2500 × 2". A plain arg() groups no
    // thousands, unlike the amounts in a SummaryRow.
    auto *sub = new QLabel(u"Rp %1 × %2"_s.arg(price).arg(qty));
    sub->setProperty("role", u"muted"_s);
    text->addWidget(title);
    text->addWidget(sub);
    layout->addLayout(text, 1);
    layout->addWidget(new QtyStepper(qty));
    return row;
}

// Stacks a title bar over a body of two parts, the controls and the cart, side by side when wide
// and one above the other when narrow. The returned screen has no parent; the caller hands it to
// the navigator.
QWidget *sampleScreen(bool wide)
{
    auto *screen = new QWidget;
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new KasirAppBar(u"Kasir"_s);
    auto *menu = KasirAppBar::makeIconButton(u"menu"_s, u"Menu"_s);
    bar->setLeading(menu);
    bar->addAction(u"pause_circle"_s, u"Keranjang ditahan (F4)"_s, {});
    bar->addAction(u"switch_account"_s, u"Ganti Pengguna"_s, {});
    // The button and its badge share one widget because addActionWidget() takes a single widget,
    // so the bar places them as a pair.
    auto *help = new QWidget;
    auto *helpRow = new QHBoxLayout(help);
    helpRow->setContentsMargins(0, 0, 0, 0);
    helpRow->setSpacing(0);
    helpRow->addWidget(KasirAppBar::makeIconButton(u"keyboard"_s, u"Pintasan Keyboard (F1)"_s));
    helpRow->addWidget(new KeyBadge(u"F1"_s));
    bar->addActionWidget(help);
    layout->addWidget(bar);

    auto *body = new QWidget;
    // The branches of ?: need a common type, and QBoxLayout is the shared base that offers
    // addLayout() and addWidget() with a stretch, as used below.
    auto *bodyLayout = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(body))
                            : static_cast<QBoxLayout *>(new QVBoxLayout(body));
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    bodyLayout->setSpacing(16);

    auto *left = new QVBoxLayout;
    left->setSpacing(12);
    auto *search = new QLineEdit;
    search->setPlaceholderText(u"Cari atau scan barang… (F3)"_s);
    search->addAction(MaterialIcon::icon(u"search"_s, AppTheme::color(AppTheme::kOnSurfaceVariant)),
                      QLineEdit::LeadingPosition);
    left->addWidget(search);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const QString &name : {u"Semua"_s, u"Minuman"_s, u"Makanan"_s, u"Sembako"_s}) {
        auto *chip = new QPushButton(name);
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        // One chip is checked and the others are not, so the picture shows both states.
        chip->setChecked(name == u"Semua"_s);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    left->addLayout(chips);
    auto *fields = new QHBoxLayout;
    auto *good = new QLineEdit(u"Indomie Goreng"_s);
    auto *bad = new QLineEdit(u"-500"_s);
    // A style sheet rule that selects on a dynamic property is matched when the widget is
    // polished, so such properties are set here, before the screen is shown.
    bad->setProperty("error", true);
    fields->addWidget(good);
    fields->addWidget(bad);
    left->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    auto *outlined = new QPushButton(u"Batal"_s);
    outlined->setProperty("variant", u"outlined"_s);
    auto *text = new QPushButton(u"Lupa kata sandi?"_s);
    text->setProperty("variant", u"text"_s);
    auto *filled = new QPushButton(u"Simpan"_s);
    buttons->addWidget(outlined);
    buttons->addWidget(text);
    buttons->addWidget(filled);
    left->addLayout(buttons);
    left->addStretch(1);
    // Stretch 3 here against 2 for the cart. Side by side in a 1280 px window, 1280 - 32 - 16 =
    // 1232 px are shared out, about 739 to 493, which is above the cart's minimum of 380.
    bodyLayout->addLayout(left, 3);

    auto *cart = new QFrame;
    cart->setProperty("card", true);
    cart->setMinimumWidth(wide ? 380 : 0);
    auto *cartLayout = new QVBoxLayout(cart);
    cartLayout->setContentsMargins(16, 16, 16, 16);
    cartLayout->setSpacing(8);
    auto *cartTitle = new QLabel(u"Keranjang"_s);
    cartTitle->setProperty("role", u"title"_s);
    cartLayout->addWidget(cartTitle);
    cartLayout->addWidget(cartLine(u"Kopi Kapal Api"_s, 2500, 2));
    cartLayout->addWidget(cartLine(u"Teh Botol Sosro"_s, 5000, 1));
    cartLayout->addWidget(cartLine(u"Gula Pasir 1 kg"_s, 17500, 0));
    auto *divider = new QFrame;
    divider->setProperty("divider", true);
    cartLayout->addWidget(divider);
    // The amounts are fixed inputs to the rows: 11% of 27500 is 3025, and the two together make
    // 30525. The last row passes true to be drawn emphasised.
    cartLayout->addWidget(new SummaryRow(u"Subtotal"_s, 27500));
    cartLayout->addWidget(new SummaryRow(u"Pajak (11%)"_s, 3025));
    cartLayout->addWidget(new SummaryRow(u"Total"_s, 30525, true));
    cartLayout->addStretch(1);
    auto *actions = new QHBoxLayout;
    // An empty lambda still counts as an action, so this button and the next are drawn enabled.
    auto *hold = new SecondaryButton(u"Tahan"_s, [] {});
    hold->setIconName(u"pause"_s);
    hold->setKeyBadge(u"F9"_s);
    auto *pay = new PrimaryButton(u"Bayar"_s, [] {});
    pay->setKeyBadge(u"F2"_s);
    actions->addWidget(hold, 2);
    actions->addWidget(pay, 3);
    cartLayout->addLayout(actions);
    // Without an action the button is disabled, which puts that look in the picture too.
    auto *disabled = new PrimaryButton(u"Selesai"_s);
    disabled->setIconName(u"check_circle"_s);
    disabled->setKeyBadge(u"Enter"_s);
    cartLayout->addWidget(disabled);
    bodyLayout->addWidget(cart, 2);
    layout->addWidget(body, 1);
    return screen;
}

} // namespace

// Qt Test calls initTestCase() once, then sampleScreen() once for each row that
// sampleScreen_data() adds; the two are paired by the _data suffix.
class TestScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sampleScreen_data();
    void sampleScreen();

private:
    QDir m_out;
};

void TestScreenshots::initTestCase()
{
    AppTheme::applyLight(*qApp);
    m_out = QDir(QString::fromUtf8(WARMIKA_SCREENSHOT_DIR));
    // mkpath(".") creates the directory itself with any missing parents, and also succeeds when it
    // is already there.
    QVERIFY(m_out.mkpath(u"."_s));
}

// Crosses two widths with three overlays, six rows in all. An empty overlay string means the bare
// screen.
void TestScreenshots::sampleScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("overlay");
    for (const int width : {1280, 480}) {
        QTest::addRow("%d plain", width) << width << QString();
        QTest::addRow("%d sheet", width) << width << u"sheet"_s;
        QTest::addRow("%d dialog", width) << width << u"dialog"_s;
    }
}

void TestScreenshots::sampleScreen()
{
    QFETCH(int, width);
    QFETCH(QString, overlay);
    Navigator navigator;
    navigator.resize(width, 800);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // this class.
    navigator.resetTo(::sampleScreen(Responsive::isTablet(width)));
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    if (overlay == u"sheet"_s) {
        auto *card = new DialogCard(u"Keranjang Ditahan"_s);
        card->addText(u"Belum ada keranjang ditahan."_s);
        card->body()->addWidget(new SummaryRow(u"Kembalian"_s, 2500));
        card->body()->addWidget(new PrimaryButton(u"Selesai"_s, [] {}));
        navigator.showSheet<int>(card);
    } else if (overlay == u"dialog"_s) {
        // Nothing waits for the answer to the question; the message follows at once, so that one
        // picture can hold both.
        navigator.confirm({u"Keluar dari akun?"_s,
                           u"Perangkat ini harus login lagi sebelum dipakai berjualan."_s,
                           u"Keluar"_s, true});
        navigator.showMessage(u"Gagal menyimpan transaksi: disk penuh"_s);
    }
    QVERIFY(test::settleScreen(&navigator)); // let the fade finish
    const QImage picture = navigator.grab().toImage();
    // grab() returns device pixels, so this holds at a device pixel ratio of 1; at 2 a 480 px
    // window would give 960 × 1600.
    QCOMPARE(picture.size(), QSize(width, 800));
    // Gives sample_480.png for the plain row and sample_480_sheet.png for the sheet, so no row
    // overwrites the picture of another.
    const QString name =
        u"sample_%1%2.png"_s.arg(width).arg(overlay.isEmpty() ? QString() : u"_"_s + overlay);
    QVERIFY(picture.save(m_out.filePath(name)));
    // Every building block fits in the window.
    for (QWidget *child : navigator.currentScreen()->findChildren<QWidget *>()) {
        // Hidden widgets take no room on screen, and key badges are exempt, so a badge that runs
        // over an edge is not reported.
        if (!child->isVisible() || qobject_cast<KeyBadge *>(child))
            continue;
        // Nested widgets hold positions relative to their own parents; mapTo() brings them to
        // window coordinates. At a width of 480, a child at x 400 may be 80 px wide but not 81.
        const QRect inWindow(child->mapTo(&navigator, QPoint(0, 0)), child->size());
        QVERIFY2(navigator.rect().contains(inWindow),
                 qPrintable(child->metaObject()->className() + u" "_s + child->objectName()));
    }
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
