#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace warmika {

// The locale every date and amount is written in.
QLocale indonesianLocale();

// "Rp 1.234.567"; a negative amount gets "-" in front of "Rp ".
QString formatRupiah(qint64 amount);

// "5 Agu 2024 07:03" in the computer's local time zone.
QString formatTanggalJam(const QDateTime &dateTime);

// "5 Agu 2024, 07:03": the sales history cards.
QString formatTanggalJamKoma(const QDateTime &dateTime);

// "20240805-070300": the time stamp inside an invoice number.
QString formatInvoiceStamp(const QDateTime &dateTime);

// "43,6 MB": the size of a file, in powers of 1024.
QString formatDataSize(qint64 bytes);

} // namespace warmika
