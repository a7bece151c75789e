#pragma once

#include <QString>
#include <QStringList>

// The keys of the "settings" table, in one place. Only the data layer names
// them: screens give and take the typed records of SettingsRepository.
namespace warmika::SettingKeys {

// ---- Shared by the whole shop (shop_settings.h): the same on every computer
// of the shop. ----

// The shop as its receipts and the store settings show it.
inline const QString kStoreName = QStringLiteral("store_name");
inline const QString kStoreAddress = QStringLiteral("store_address");
inline const QString kStorePhone = QStringLiteral("store_phone");
inline const QString kStoreEmail = QStringLiteral("store_email");
inline const QString kStoreWebsite = QStringLiteral("store_website");
inline const QString kStoreType = QStringLiteral("store_type");
inline const QString kStoreDescription = QStringLiteral("store_description");
inline const QString kStoreProfilePhoto = QStringLiteral("store_profile_photo");
inline const QString kStoreLogo = QStringLiteral("store_logo");
inline const QString kStoreBanner = QStringLiteral("store_banner");
inline const QString kReceiptFooter = QStringLiteral("receipt_footer");

// Payment, tax and stock.
inline const QString kStoreBankAccount = QStringLiteral("store_bank_account");
inline const QString kStoreQrisImage = QStringLiteral("store_qris_image");
inline const QString kTaxEnabled = QStringLiteral("tax_enabled");
inline const QString kTaxRate = QStringLiteral("tax_rate");
inline const QString kLowStockThreshold = QStringLiteral("low_stock_threshold");
// How many days back the counter takes goods back ("Batas hari retur").
inline const QString kReturnDaysLimit = QStringLiteral("return_days_limit");

// Shifts: whether a sale needs an open shift.
inline const QString kRequireOpenShift = QStringLiteral("require_open_shift");
// Every key above: what the shop's computers share through its server.
inline QStringList sharedKeys()
{
    return {kStoreName,         kStoreAddress,     kStorePhone,        kStoreEmail, kStoreWebsite,
            kStoreType,         kStoreDescription, kStoreProfilePhoto, kStoreLogo,  kStoreBanner,
            kReceiptFooter,     kStoreBankAccount, kStoreQrisImage,    kTaxEnabled, kTaxRate,
            kLowStockThreshold, kReturnDaysLimit,  kRequireOpenShift};
}
// Those of them that name a picture on this computer: the picture itself is
// what the other computers get.
inline QStringList pictureKeys()
{
    return {kStoreProfilePhoto, kStoreLogo, kStoreBanner, kStoreQrisImage};
}

// ---- This computer's own. ----

// The computer and its owner.
inline const QString kHasDeviceSetup = QStringLiteral("has_device_setup");
inline const QString kOwnerUserId = QStringLiteral("owner_user_id");
inline const QString kOwnerPinHash = QStringLiteral("owner_pin_hash");
inline const QString kDeviceId = QStringLiteral("device_id");

// Backups: the folder chosen in the store settings (absent or empty: "Warmika
// Backup" beside the data file), and the failed automatic backup the owner's
// drawer has not shown yet ("" once shown).
inline const QString kBackupFolder = QStringLiteral("backup_folder");
inline const QString kBackupFailure = QStringLiteral("backup_failure");

// The counter's receipt printer and cash drawer ("Printer Struk").
inline const QString kPrinterConnection = QStringLiteral("printer_connection");
inline const QString kPrinterUsbDevice = QStringLiteral("printer_usb_device");
inline const QString kPrinterSerialPort = QStringLiteral("printer_serial_port");
inline const QString kPrinterSerialBaud = QStringLiteral("printer_serial_baud");
inline const QString kPrinterHost = QStringLiteral("printer_host");
inline const QString kPrinterPort = QStringLiteral("printer_port");
inline const QString kPrinterPaperWidth = QStringLiteral("printer_paper_width");
inline const QString kPrinterAutoPrint = QStringLiteral("printer_auto_print");
inline const QString kPrinterOpenDrawer = QStringLiteral("printer_open_drawer");
inline const QString kPrinterPrintLogo = QStringLiteral("printer_print_logo");

} // namespace warmika::SettingKeys
