/*
 * Builds a card of controls that act at once and keeps it in step with the sync. The constructor
 * lays out the parts; refresh() then starts three separate reads of the repository, whose answers
 * go to showIdentity(), showDevices() and showRefusals(), and these two last ones keep the list
 * and rebuild its rows. SyncStatus::changed drives showStatus(), which rewrites the status line
 * and calls refresh() when the text is new or the last read is old. The switch, the name and the
 * buttons call the sync service, and the stored state is read again to bring the card back in
 * line.
 */
#include "features/settings/sharing_section.h"

#include "core/formatters.h"
#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/sync_service.h"
#include "data/providers/sync_status.h"
#include "ui/app_theme.h"
#include "ui/form_field.h"
#include "ui/material_icon.h"
#include "ui/toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// A list read again at most this often while the status keeps changing.
constexpr int kRefreshEveryMs = 5000;
// Refused rows shown at most; the count says how many there are.
constexpr int kRefusalsShown = 8;

// Plain text format shows names and server messages literally, so a name with "<b>" in it is not
// taken as markup. An empty `role` sets no property, which suits the status line: showStatus()
// gives it one later.
QLabel *label(const QString &text, const QString &role, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

// What a refused row was, in the owner's words.
QString tableLabel(const QString &table)
{
    // Built on the first call and kept for later ones. The search compares whole, case-sensitive
    // names.
    static const QList<std::pair<QString, QString>> labels = {
        {u"categories"_s, u"Kategori"_s},
        {u"products"_s, u"Produk"_s},
        {u"product_variants"_s, u"Varian produk"_s},
        {u"customers"_s, u"Pelanggan"_s},
        {u"cashiers"_s, u"Kasir"_s},
        {u"shop_settings"_s, u"Pengaturan toko"_s},
        {u"transactions"_s, u"Penjualan"_s},
        {u"transaction_items"_s, u"Baris penjualan"_s},
        {u"stock_movements"_s, u"Pergerakan stok"_s},
        {u"customer_debt_payments"_s, u"Utang pelanggan"_s},
        {u"drawer_openings"_s, u"Laci kas dibuka"_s},
    };
    for (const auto &[name, text] : labels) {
        if (name == table)
            return text;
    }
    // A table without an entry is shown under its own name, so a refused row is still listed.
    return table;
}

// takeAt() hands the item over to the caller but leaves its widget alive, so both have to be
// deleted or old rows would stay on the card. It answers null on an empty layout, which ends the
// loop. Only direct widgets are removed; a row made as a nested layout would leave its widgets
// behind.
void clearRows(QVBoxLayout *rows)
{
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

} // namespace

SharingSection::SharingSection(AppContext &context, QWidget *parent)
    : SettingsSection(u"Komputer Toko"_s, parent)
    , m_context(context)
{
    setObjectName(u"sharingSection"_s);
    QVBoxLayout *column = addCard(u"sharingCard"_s, u"devices"_s, u"Berbagi Data Antar Komputer"_s);
    // The card itself is needed as the parent of the widgets made below.
    QWidget *card = column->parentWidget();
    column->addWidget(label(u"Komputer kasir yang masuk dengan akun pemilik yang sama memakai satu "
                            u"data toko: produk, stok, pelanggan, utang, dan penjualan. Berjualan "
                            u"tetap jalan tanpa internet; data dikirim begitu tersambung."_s,
                            u"muted"_s, card));

    m_status = label(QString(), QString(), card);
    m_status->setObjectName(u"sharingStatus"_s);
    column->addWidget(m_status);

    addSwitch(column, card);
    addName(column, card);
    addDevices(column, card);
    addRefused(column, card);
    addActions(column);
    noteInput(m_sharing);

    // Connected only after the controls exist, since showStatus() writes to the status label and
    // the reads it starts fill the others.
    connect(&m_context.syncStatus(), &SyncStatus::changed, this, &SharingSection::showStatus);
    showStatus();
    refresh();
}

void SharingSection::addSwitch(QVBoxLayout *column, QWidget *card)
{
    m_sharing = new ToggleSwitch(u"Bagikan data komputer ini"_s, card);
    m_sharing->setObjectName(u"sharingSwitch"_s);
    m_sharing->setCheckable(true);
    m_sharing->setEnabled(false); // until the file's state is read
    // A Qt button's clicked signal follows the user's action and not setChecked(), so
    // showIdentity() can set the switch without writing the value back.
    connect(m_sharing, &ToggleSwitch::clicked, this, [this](bool on) {
        const auto written = m_context.syncService().setSharing(on);
        // The click has already flipped the switch; reading the identity again puts it back to
        // what is stored.
        guarded::onFailed(written, this, [this](const QString &error) {
            Q_EMIT message(u"Gagal menyimpan: "_s + error);
            refresh();
        });
    });
    column->addWidget(m_sharing);
}

void SharingSection::addName(QVBoxLayout *column, QWidget *card)
{
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    m_name = new QLineEdit(card);
    m_name->setObjectName(u"deviceNameField"_s);
    m_name->setPlaceholderText(u"mis. Kasir Depan"_s);
    // The limit also cuts text set by the program, so a longer stored name appears as its first 40
    // characters. It counts the spaces that saveName() trims.
    m_name->setMaxLength(40);
    connect(m_name, &QLineEdit::returnPressed, this, &SharingSection::saveName);
    nameRow->addWidget(new FormField(u"Nama komputer ini"_s, m_name, card), 1);
    m_saveName = actionButton(u"saveDeviceName"_s, u"Simpan Nama"_s, u"save"_s, u"outlined"_s);
    connect(m_saveName, &QPushButton::clicked, this, &SharingSection::saveName);
    // The field has a label over it; bottom alignment puts the button beside the input.
    nameRow->addWidget(m_saveName, 0, Qt::AlignBottom);
    column->addLayout(nameRow);
}

void SharingSection::addDevices(QVBoxLayout *column, QWidget *card)
{
    auto *divider = new QFrame(card);
    divider->setProperty("divider", true);
    column->addWidget(divider);
    column->addWidget(label(u"Komputer di toko ini"_s, u"caption"_s, card));
    m_deviceRows = new QVBoxLayout;
    m_deviceRows->setSpacing(8);
    column->addLayout(m_deviceRows);
    // This label has two uses: the note for an empty list, and the error text when refresh() can't
    // read the devices.
    m_noDevices = label(u"Belum ada komputer yang tercatat di server."_s, u"muted"_s, card);
    m_noDevices->setObjectName(u"noDevices"_s);
    column->addWidget(m_noDevices);
}

void SharingSection::addRefused(QVBoxLayout *column, QWidget *card)
{
    // Heading, rows and retry button share this box, so showRefusals() shows or hides them
    // together.
    m_refusedBox = new QWidget(card);
    m_refusedBox->setObjectName(u"refusedRows"_s);
    auto *refused = new QVBoxLayout(m_refusedBox);
    refused->setContentsMargins(0, 6, 0, 0);
    refused->setSpacing(6);
    refused->addWidget(label(u"Ditolak server"_s, u"caption"_s, m_refusedBox));
    m_refusedRows = new QVBoxLayout;
    m_refusedRows->setSpacing(4);
    refused->addLayout(m_refusedRows);
    auto *retryRow = new QHBoxLayout;
    m_retry = actionButton(u"retryRefused"_s, u"Kirim Ulang"_s, u"replay"_s, u"outlined"_s);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Stops a second click while the first is running. Both outcomes call refresh(), and
        // showRefusals() switches the button on again if there is still something to send.
        m_retry->setEnabled(false);
        const auto retried = m_context.syncService().retryRefused();
        guarded::then(retried, this, [this](int) { refresh(); });
        guarded::onFailed(retried, this, [this](const QString &error) {
            Q_EMIT message(u"Gagal: "_s + error);
            refresh();
        });
    });
    retryRow->addWidget(m_retry);
    retryRow->addStretch(1);
    refused->addLayout(retryRow);
    m_refusedBox->hide();
    column->addWidget(m_refusedBox);
}

void SharingSection::addActions(QVBoxLayout *column)
{
    auto *actions = new QHBoxLayout;
    m_syncNow = actionButton(u"syncNow"_s, u"Sinkronkan Sekarang"_s, u"sync"_s, u"text"_s);
    connect(m_syncNow, &QPushButton::clicked, this, [this] {
        // Nothing here waits for the sync to finish. Later results reach the card through
        // showStatus().
        m_context.syncService().syncNow();
        refresh();
    });
    actions->addWidget(m_syncNow);
    actions->addStretch(1);
    column->addLayout(actions);
}

// The first call always reads the lists, as the timer isn't valid yet. After that a changed text
// reads them at once, while the same text reads them only when more than 5000 ms have passed: at
// 3000 ms nothing is read, at 5001 ms it is.
void SharingSection::showStatus()
{
    const SyncState &state = m_context.syncStatus().value();
    const QString text = state.text();
    m_status->setText(text);
    m_status->setProperty("role", state.needsAttention() ? u"error"_s : u"muted"_s);
    // Qt doesn't apply style sheet rules again when a property changes, so the label would keep
    // its old colour without this pair of calls.
    m_status->style()->unpolish(m_status);
    m_status->style()->polish(m_status);
    // The list follows what the sync does, without reading it on every beat.
    if (text != m_shownStatus || !m_sinceRefresh.isValid() ||
        m_sinceRefresh.elapsed() > kRefreshEveryMs) {
        m_shownStatus = text;
        refresh();
    }
}

void SharingSection::refresh()
{
    // Restarting here makes a read asked for by a button count too, and puts off the next timed
    // one.
    m_sinceRefresh.start();
    SyncRepository &repository = m_context.syncRepository();
    guarded::then(repository.identity(), this,
                  [this](const SyncRepository::Identity &identity) { showIdentity(identity); });
    const auto listed = guarded::then(repository.devices(), this,
                                      [this](const QList<SyncDevice> &d) { showDevices(d); });
    // Only the note changes. Rows from an earlier read stay, because showDevices() alone clears
    // them.
    guarded::onFailed(listed, this, [this](const QString &error) {
        m_noDevices->setText(u"Gagal memuat komputer: "_s + error);
        m_noDevices->show();
    });
    guarded::then(repository.refusals(), this,
                  [this](const QList<SyncRefusal> &r) { showRefusals(r); });
}

// The name field is filled only when it has no focus and no unsaved edits. Typing sets Qt's
// modified flag and saveName() clears it after storing, so a half-finished name survives each
// refresh.
void SharingSection::showIdentity(const SyncRepository::Identity &identity)
{
    // Kept for showDevices(), which marks the row with this id as this computer.
    m_ownDevice = identity.deviceId;
    m_sharing->setEnabled(true);
    m_sharing->setChecked(identity.sharing);
    // What the owner is typing stays.
    if (!m_name->hasFocus() && !m_name->isModified())
        m_name->setText(identity.deviceName);
}

void SharingSection::showDevices(const QList<SyncDevice> &devices)
{
    m_devices = devices;
    m_listed = true;
    clearRows(m_deviceRows);
    // Restores the wording that a failed read may have replaced.
    m_noDevices->setText(u"Belum ada komputer yang tercatat di server."_s);
    m_noDevices->setVisible(devices.isEmpty());
    for (const SyncDevice &device : devices) {
        // Made without a parent; adding it to m_deviceRows gives it the card as parent.
        auto *row = new QWidget;
        row->setObjectName(u"deviceRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        const bool own = device.id == m_ownDevice;
        line->addWidget(MaterialIcon::label(own ? u"computer"_s : u"point_of_sale"_s, 20,
                                            AppTheme::color(AppTheme::kOnSurfaceVariant)));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *name = label(own ? device.name + u" (komputer ini)"_s : device.name, {}, row);
        name->setObjectName(u"deviceName"_s);
        texts->addWidget(name);
        // `lastSeenAt` may be empty, so it is read only after this test.
        const QString seen = device.lastSeenAt
                                 ? u"Terakhir terlihat "_s + formatTanggalJam(*device.lastSeenAt)
                                 : u"Belum pernah terlihat di server"_s;
        auto *detail = label(seen, u"caption"_s, row);
        detail->setObjectName(u"deviceSeen"_s);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        // With 3 rows waiting the text is "3 baris menunggu"; with 0 it is "Semua terkirim".
        auto *waiting =
            label(device.rowsWaiting > 0
                      ? u"%1 baris menunggu"_s.arg(indonesianLocale().toString(device.rowsWaiting))
                      : u"Semua terkirim"_s,
                  u"muted"_s, row);
        waiting->setObjectName(u"deviceWaiting"_s);
        // label() turns wrapping on; off again, the count stays on one line while the name column
        // takes the remaining width.
        waiting->setWordWrap(false);
        line->addWidget(waiting);
        m_deviceRows->addWidget(row);
    }
}

// `sent` counts the "push" refusals in the whole list, not just in the rows shown. With 11
// refusals, 3 of them "push", eight rows appear, then "dan 3 lainnya", and the retry button is
// visible. With exactly 8 there is no closing line, and without a "push" one the button is hidden.
void SharingSection::showRefusals(const QList<SyncRefusal> &refusals)
{
    m_refusals = refusals;
    clearRows(m_refusedRows);
    qsizetype sent = 0;
    for (const SyncRefusal &refusal : refusals) {
        if (refusal.direction == u"push"_s)
            ++sent;
    }
    for (qsizetype i = 0; i < refusals.size() && i < kRefusalsShown; ++i) {
        const SyncRefusal &refusal = refusals.at(i);
        auto *line = label(tableLabel(refusal.tableName) + u" · "_s +
                               formatTanggalJam(refusal.refusedAt) + u": "_s + refusal.message,
                           u"error"_s, m_refusedBox);
        line->setObjectName(u"refusedRow"_s);
        m_refusedRows->addWidget(line);
    }
    if (refusals.size() > kRefusalsShown) {
        m_refusedRows->addWidget(label(u"dan %1 lainnya"_s.arg(refusals.size() - kRefusalsShown),
                                       u"caption"_s, m_refusedBox));
    }
    m_refusedBox->setVisible(!refusals.isEmpty());
    // Only this computer's own rows can be sent again.
    m_retry->setVisible(sent > 0);
    // Also undoes the disabling done by a click on the button.
    m_retry->setEnabled(sent > 0);
}

void SharingSection::saveName()
{
    // Trimmed before the test, so a name of spaces alone is refused and nothing is sent to the
    // service.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        Q_EMIT message(u"Nama komputer tidak boleh kosong."_s);
        return;
    }
    // Off while the write runs; both outcomes below have to switch it on again.
    m_saveName->setEnabled(false);
    const auto saved = m_context.syncService().setDeviceName(name);
    // `name` is captured by value because the local is gone when the answer arrives.
    guarded::then(saved, this, [this, name] {
        m_saveName->setEnabled(true);
        // Cleared before refresh(), so showIdentity() may fill the field again. After a failure
        // the flag stays set and the typed name is kept.
        m_name->setModified(false);
        Q_EMIT message(u"Nama komputer disimpan: "_s + name);
        refresh();
    });
    guarded::onFailed(saved, this, [this](const QString &error) {
        m_saveName->setEnabled(true);
        Q_EMIT message(u"Gagal menyimpan: "_s + error);
    });
}

} // namespace warmika
