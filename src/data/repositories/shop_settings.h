#pragma once

#include "data/db/tables/settings_table.h"

#include <QString>
#include <QStringList>

#include <optional>

// The settings the whole shop shares: every computer of the shop shows the
// same shop, charges the same tax and takes the same QRIS code (a later sync
// keeps them equal). This computer's own settings (its device id and set-up,
// the owner PIN, the receipt printer, the backup folder) are not here.
//
// Each record knows its keys, reads itself from the stored values (a missing
// or unreadable value gives its default) and writes itself back; nothing
// outside the data layer names a key.
namespace warmika {

// The shop as the store settings edit it and its receipts show it.
struct StoreIdentity
{
    // None until the owner first saves the store settings: a receipt of a new
    // sale says "Toko" for a missing or empty name, a reopened one only for a
    // missing one.
    std::optional<QString> name;
    QString type;
    QString description;
    QString phone;
    QString email;
    QString website;
    QString address;
    // The pictures' paths; empty: none. Nothing removes a picture once chosen,
    // so an empty one is never written.
    QString profilePhoto;
    QString logo;
    QString banner;

    bool operator==(const StoreIdentity &) const = default;

    static QStringList keys();
    static StoreIdentity fromValues(const SettingValues &stored);
    // The texts trimmed, an emptied one as "".
    void toValues(SettingValues &values) const;
};

// The closing line of every receipt. No screen edits it.
struct ReceiptSettings
{
    static inline const QString kDefaultFooter = QStringLiteral("Terima kasih atas kunjungan Anda");

    // A footer stored empty prints empty.
    QString footer = kDefaultFooter;

    bool operator==(const ReceiptSettings &) const = default;

    static QStringList keys();
    static ReceiptSettings fromValues(const SettingValues &stored);
};

// How the counter takes money besides cash.
struct PaymentSettings
{
    // "No Rekening (Bank - Nama - Nomor)".
    QString bankAccount;
    // The shop's QRIS code: QRIS is offered once it is set, whatever the file
    // holds. Never written empty.
    std::optional<QString> qrisImage;

    bool operator==(const PaymentSettings &) const = default;

    static QStringList keys();
    static PaymentSettings fromValues(const SettingValues &stored);
    void toValues(SettingValues &values) const;
};

// The sales tax, in whole percent.
struct TaxSettings
{
    static constexpr int kDefaultRate = 11;
    static constexpr int kMaxRate = 100;

    bool enabled = false;
    int rate = kDefaultRate;

    bool operator==(const TaxSettings &) const = default;

    // subtotal × rate ÷ 100 to the nearest Rupiah, halves away from zero; 0
    // while tax is off. The one tax the counter, the receipt and the store
    // settings' example charge.
    qint64 taxFor(qint64 subtotal) const;
    // What stops this tax from being saved, in the owner's words; empty when
    // it can be. A rate the switch leaves off is kept whatever it is.
    QString problem() const;

    // A rate as typed or stored: a whole number, or none.
    static std::optional<int> parseRate(const QString &text);
    // The same, 11 when it is not a whole number.
    static int rateOrDefault(const QString &text);

    static QStringList keys();
    // Tax is on only for the exact text "true".
    static TaxSettings fromValues(const SettingValues &stored);
    void toValues(SettingValues &values) const;
};

// When a product counts as running low.
struct LowStockSettings
{
    static constexpr int kDefaultThreshold = 5;

    int threshold = kDefaultThreshold;

    bool operator==(const LowStockSettings &) const = default;

    static QStringList keys();
    static LowStockSettings fromValues(const SettingValues &stored);
    void toValues(SettingValues &values) const;
};

// The owner's rule for the counter: whether nothing is sold on a computer
// without an open shift ("Wajib buka shift sebelum berjualan"). Off unless
// the owner turns it on, so a shop of one person is not held up.
struct ShiftSettings
{
    bool requireOpenShift = false;

    bool operator==(const ShiftSettings &) const = default;

    static QStringList keys();
    // On only for the exact text "true".
    static ShiftSettings fromValues(const SettingValues &stored);
    void toValues(SettingValues &values) const;
};

// How far back goods of a sale may be returned: a sale of today, or of up to
// `daysBack` calendar days before it.
struct ReturnSettings
{
    static constexpr int kDefaultDaysBack = 7;
    static constexpr int kMaxDaysBack = 365;

    int daysBack = kDefaultDaysBack;

    bool operator==(const ReturnSettings &) const = default;

    // A number of days as typed or stored: a whole number from 0 to
    // kMaxDaysBack, or none.
    static std::optional<int> parseDays(const QString &text);
    // What stops `typed` from being saved as the number of days, in the
    // owner's words; empty when it can be.
    static QString problemOf(const QString &typed);

    static QStringList keys();
    // A stored value that is no number of days reads as the default.
    static ReturnSettings fromValues(const SettingValues &stored);
    void toValues(SettingValues &values) const;
};

} // namespace warmika
