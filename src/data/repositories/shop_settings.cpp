/*
 * Turns stored settings texts into typed records and back, and holds the tax arithmetic and the
 * checks on typed numbers. A record's keys name the entries it needs, fromValues builds it from a
 * map of stored texts, and toValues, where a record has one, adds its texts to a map the caller
 * passes in. Whole numbers go through one parser and switches through the texts "true" and
 * "false", so a value is written in the form it is read. No state is shared between the records.
 */
#include "data/repositories/shop_settings.h"

#include "data/db/tables/setting_keys.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// The __extension__ mark keeps GCC and Clang from warning about this non-standard type in pedantic
// builds.
__extension__ typedef __int128 Wide;

QString yesNo(bool on)
{
    return on ? u"true"_s : u"false"_s;
}

// Keeps a missing key apart from one stored empty, which value() alone would both return as an
// empty text.
std::optional<QString> optional(const SettingValues &stored, const QString &key)
{
    const auto found = stored.constFind(key);
    return found == stored.cend() ? std::nullopt : std::optional<QString>(*found);
}

// An empty path adds no entry and leaves one already in the map as it is.
void putPicture(SettingValues &values, const QString &key, const QString &path)
{
    if (!path.isEmpty())
        values.insert(key, path);
}

// Spaces around the number are accepted, so " 11 " gives 11; an empty text, "11.5" or a number too
// big for int gives none. The sign is not checked: "-5" gives -5, and a caller with a range has to
// test it.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QStringList StoreIdentity::keys()
{
    return {SettingKeys::kStoreName,        SettingKeys::kStoreType,
            SettingKeys::kStoreDescription, SettingKeys::kStorePhone,
            SettingKeys::kStoreEmail,       SettingKeys::kStoreWebsite,
            SettingKeys::kStoreAddress,     SettingKeys::kStoreProfilePhoto,
            SettingKeys::kStoreLogo,        SettingKeys::kStoreBanner};
}

StoreIdentity StoreIdentity::fromValues(const SettingValues &stored)
{
    StoreIdentity identity;
    identity.name = optional(stored, SettingKeys::kStoreName);
    identity.type = stored.value(SettingKeys::kStoreType);
    identity.description = stored.value(SettingKeys::kStoreDescription);
    identity.phone = stored.value(SettingKeys::kStorePhone);
    identity.email = stored.value(SettingKeys::kStoreEmail);
    identity.website = stored.value(SettingKeys::kStoreWebsite);
    identity.address = stored.value(SettingKeys::kStoreAddress);
    identity.profilePhoto = stored.value(SettingKeys::kStoreProfilePhoto);
    identity.logo = stored.value(SettingKeys::kStoreLogo);
    identity.banner = stored.value(SettingKeys::kStoreBanner);
    return identity;
}

void StoreIdentity::toValues(SettingValues &values) const
{
    // A name of none goes in as an empty text, so reading the same map again gives a present but
    // empty name.
    values.insert(SettingKeys::kStoreName, name.value_or(QString()).trimmed());
    values.insert(SettingKeys::kStoreType, type.trimmed());
    values.insert(SettingKeys::kStoreDescription, description.trimmed());
    values.insert(SettingKeys::kStorePhone, phone.trimmed());
    values.insert(SettingKeys::kStoreEmail, email.trimmed());
    values.insert(SettingKeys::kStoreWebsite, website.trimmed());
    values.insert(SettingKeys::kStoreAddress, address.trimmed());
    putPicture(values, SettingKeys::kStoreProfilePhoto, profilePhoto);
    putPicture(values, SettingKeys::kStoreLogo, logo);
    putPicture(values, SettingKeys::kStoreBanner, banner);
}

QStringList ReceiptSettings::keys()
{
    return {SettingKeys::kReceiptFooter};
}

ReceiptSettings ReceiptSettings::fromValues(const SettingValues &stored)
{
    ReceiptSettings settings;
    // The default stands in only for a missing key.
    settings.footer = stored.value(SettingKeys::kReceiptFooter, kDefaultFooter);
    return settings;
}

QStringList PaymentSettings::keys()
{
    return {SettingKeys::kStoreBankAccount, SettingKeys::kStoreQrisImage};
}

PaymentSettings PaymentSettings::fromValues(const SettingValues &stored)
{
    PaymentSettings payment;
    payment.bankAccount = stored.value(SettingKeys::kStoreBankAccount);
    // An entry that exists counts as set even when its path is empty, which is why this is not
    // read with value().
    payment.qrisImage = optional(stored, SettingKeys::kStoreQrisImage);
    return payment;
}

void PaymentSettings::toValues(SettingValues &values) const
{
    values.insert(SettingKeys::kStoreBankAccount, bankAccount.trimmed());
    putPicture(values, SettingKeys::kStoreQrisImage, qrisImage.value_or(QString()));
}

qint64 TaxSettings::taxFor(qint64 subtotal) const
{
    if (!enabled)
        return 0;
    // Exact in 128 bits, so a big subtotal never loses a Rupiah to rounding.
    const Wide scaled = static_cast<Wide>(subtotal) * rate;
    // Division cuts toward zero and the remainder takes the sign of the product, so each sign
    // needs its own rounding test. A subtotal of 1050 at 11 percent gives 11550, that is 115 with
    // 50 left, and becomes 116; 1004 gives 11044, 110 with 44 left, and stays 110; -1050 becomes
    // -116.
    Wide tax = scaled / 100;
    const Wide rest = scaled % 100;
    if (rest * 2 >= 100)
        ++tax;
    else if (rest * 2 <= -100)
        --tax;
    // A rate from 0 to 100 can't take the tax past the subtotal, but a stored rate may lie outside
    // that range, so the result is held to what qint64 can carry before the cast.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    if (tax > max)
        return max;
    if (tax < min)
        return min;
    return static_cast<qint64>(tax);
}

QString TaxSettings::problem() const
{
    // The range is tested here because parseRate lets any whole number through, such as 150.
    if (enabled && (rate < 0 || rate > kMaxRate))
        return u"Persentase pajak harus antara 0 dan 100."_s;
    return {};
}

std::optional<int> TaxSettings::parseRate(const QString &text)
{
    return wholeNumber(text);
}

// Only an unreadable text falls back: "" gives 11, while "250" stays 250.
int TaxSettings::rateOrDefault(const QString &text)
{
    return parseRate(text).value_or(kDefaultRate);
}

QStringList TaxSettings::keys()
{
    return {SettingKeys::kTaxEnabled, SettingKeys::kTaxRate};
}

TaxSettings TaxSettings::fromValues(const SettingValues &stored)
{
    TaxSettings tax;
    tax.enabled = stored.value(SettingKeys::kTaxEnabled) == u"true"_s;
    tax.rate = rateOrDefault(stored.value(SettingKeys::kTaxRate));
    return tax;
}

void TaxSettings::toValues(SettingValues &values) const
{
    values.insert(SettingKeys::kTaxEnabled, yesNo(enabled));
    // The rate is written while tax is off too, so switching it on again brings back the same
    // rate.
    values.insert(SettingKeys::kTaxRate, QString::number(rate));
}

QStringList LowStockSettings::keys()
{
    return {SettingKeys::kLowStockThreshold};
}

LowStockSettings LowStockSettings::fromValues(const SettingValues &stored)
{
    LowStockSettings settings;
    // Any whole number is taken as stored, negative ones included; only a missing or unreadable
    // text gives the default.
    settings.threshold =
        wholeNumber(stored.value(SettingKeys::kLowStockThreshold)).value_or(kDefaultThreshold);
    return settings;
}

void LowStockSettings::toValues(SettingValues &values) const
{
    values.insert(SettingKeys::kLowStockThreshold, QString::number(threshold));
}

QStringList ShiftSettings::keys()
{
    return {SettingKeys::kRequireOpenShift};
}

ShiftSettings ShiftSettings::fromValues(const SettingValues &stored)
{
    ShiftSettings settings;
    settings.requireOpenShift = stored.value(SettingKeys::kRequireOpenShift) == u"true"_s;
    return settings;
}

void ShiftSettings::toValues(SettingValues &values) const
{
    values.insert(SettingKeys::kRequireOpenShift, yesNo(requireOpenShift));
}

std::optional<int> ReturnSettings::parseDays(const QString &text)
{
    const std::optional<int> days = wholeNumber(text);
    // The empty case is tested first, since the two range tests read the value. Both ends count: 0
    // and 365 pass, -1 and 366 give none.
    if (!days || *days < 0 || *days > kMaxDaysBack)
        return std::nullopt;
    return days;
}

QString ReturnSettings::problemOf(const QString &typed)
{
    // Uses the same parser as fromValues, so a text accepted here is never replaced by the default
    // when read back.
    if (parseDays(typed))
        return {};
    return QStringLiteral("Batas hari retur harus 0 sampai %1 hari").arg(kMaxDaysBack);
}

QStringList ReturnSettings::keys()
{
    return {SettingKeys::kReturnDaysLimit};
}

ReturnSettings ReturnSettings::fromValues(const SettingValues &stored)
{
    ReturnSettings settings;
    // A number out of range is not moved to the nearest limit: "400" reads as 7, not 365.
    settings.daysBack =
        parseDays(stored.value(SettingKeys::kReturnDaysLimit)).value_or(kDefaultDaysBack);
    return settings;
}

void ReturnSettings::toValues(SettingValues &values) const
{
    values.insert(SettingKeys::kReturnDaysLimit, QString::number(daysBack));
}

} // namespace warmika
