/*
 * Builds the card that lists the keyboard shortcuts, as pairs of key and description laid out in
 * one two-column grid. The pairs come from one function per group, and the constructor appends the
 * groups through a single helper that shares a running row counter. The lists are display text
 * only: no key is bound here, so a key changed where it is handled has to be changed here too.
 */
#include "features/cashier/keyboard_help_dialog.h"

#include "ui/dialog_card.h"
#include "ui/key_badge.h"
#include "ui/navigator.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

// The counter's basic keys, shown first and without a heading. The order of the pairs is the order
// on screen, as in the other groups.
QList<std::pair<QString, QString>> KeyboardHelpDialog::shortcuts()
{
    return {
        {u"F1"_s, u"Tampilkan bantuan pintasan ini"_s},
        {u"F2"_s, u"Buka lembar pembayaran"_s},
        {u"F3"_s, u"Fokus ke kolom pencarian produk"_s},
        {u"F4"_s, u"Lihat keranjang yang ditahan"_s},
        {u"F9"_s, u"Tahan keranjang aktif"_s},
        {u"Esc"_s, u"Bersihkan pencarian & kembali ke pencarian"_s},
    };
}

QList<std::pair<QString, QString>> KeyboardHelpDialog::drawerShortcuts()
{
    return {
        {u"F11"_s, u"Menu shift: buka shift, kas masuk/keluar, Laporan X, tutup shift"_s},
        {u"F12"_s, u"Buka laci kas tanpa transaksi (tercatat)"_s},
    };
}

QList<std::pair<QString, QString>> KeyboardHelpDialog::returnShortcuts()
{
    return {
        {u"Ctrl+R"_s, u"Riwayat penjualan, untuk retur atau pembatalan"_s},
    };
}

// Kept apart from the other lists because the constructor shows it only when the owner's menu is
// available.
QList<std::pair<QString, QString>> KeyboardHelpDialog::ownerShortcuts()
{
    return {
        {u"F10"_s, u"Buka atau tutup menu Pemilik"_s},
    };
}

QList<std::pair<QString, QString>> KeyboardHelpDialog::navigationShortcuts()
{
    return {
        {u"Tab"_s, u"Pindah ke tombol atau kolom berikutnya"_s},
        {u"Panah"_s, u"Pindah antar pilihan di menu dan daftar"_s},
        {u"Enter"_s, u"Pilih tombol yang sedang ditandai"_s},
    };
}

KeyboardHelpDialog::KeyboardHelpDialog(bool ownerMenu, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"keyboardHelpDialog"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new DialogCard(u"Pintasan Keyboard"_s, this);
    card->setTitleIcon(u"keyboard"_s);
    layout->addWidget(card);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    // Keeps the descriptions starting at the same place even when the badges are narrow; a wider
    // badge still widens the column for all groups.
    grid->setColumnMinimumWidth(0, 48);
    int row = 0;
    // Appends one group at the current row and leaves the counter on the next free one. The six
    // keys of the first group take rows 0 to 5; the next heading then takes row 6 across both
    // columns, and its two keys rows 7 and 8. An empty heading uses no row.
    const auto addGroup = [&](const QString &heading,
                              const QList<std::pair<QString, QString>> &keys) {
        if (!heading.isEmpty()) {
            auto *caption = new QLabel(heading, card);
            caption->setObjectName(u"shortcutGroup"_s);
            caption->setProperty("role", u"caption"_s);
            grid->addWidget(caption, row++, 0, 1, 2);
        }
        for (const auto &[key, text] : keys) {
            grid->addWidget(new KeyBadge(key, 0, card), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            auto *label = new QLabel(text, card);
            label->setObjectName(u"shortcutText"_s);
            label->setProperty("textSize", u"body"_s);
            grid->addWidget(label, row, 1);
            ++row;
        }
    };
    addGroup({}, shortcuts());
    addGroup(u"Shift & Laci Kas"_s, drawerShortcuts());
    addGroup(u"Retur & Batal"_s, returnShortcuts());
    if (ownerMenu)
        addGroup(u"Mode Pemilik"_s, ownerShortcuts());
    addGroup(u"Di semua layar"_s, navigationShortcuts());
    // Spare width goes to the descriptions, so the badges stay close to their text.
    grid->setColumnStretch(1, 1);
    card->body()->addLayout(grid);

    QPushButton *close = card->addButton(u"Tutup"_s, DialogCard::Role::Action);
    close->setObjectName(u"helpClose"_s);
    // The navigator is looked up on the click and not at construction, so the dialog can be built
    // before it is shown; by the time of the click it must be inside one.
    connect(close, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(this); });
}

} // namespace warmika
