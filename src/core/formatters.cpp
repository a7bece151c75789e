/*
 * Turns amounts, times and file sizes into display text. The date functions share formatLocal(),
 * which converts to local time before applying the pattern, so callers may pass UTC values.
 * Amounts are grouped by hand from their decimal digits.
 */
#include "core/formatters.h"

using namespace Qt::StringLiterals;

namespace warmika {

QLocale indonesianLocale()
{
    return QLocale(QLocale::Indonesian, QLocale::Indonesia);
}

QString formatRupiah(qint64 amount)
{
    // Work on the unsigned magnitude so the most negative value has no overflow.
    const bool negative = amount < 0;
    // Unsigned subtraction wraps by definition, so even the smallest qint64 gives its true
    // magnitude, 2^63.
    const quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    const QString digits = QString::number(magnitude);

    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes in wherever a multiple of three digits remains: for 1234567 that is before
        // index 1 (6 left) and index 4 (3 left), giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            grouped.append(u'.');
        grouped.append(digits.at(i));
    }
    return (negative ? u"-Rp "_s : u"Rp "_s) + grouped;
}

static QString formatLocal(const QDateTime &dateTime, const QString &pattern)
{
    return indonesianLocale().toString(dateTime.toLocalTime(), pattern);
}

QString formatTanggalJam(const QDateTime &dateTime)
{
    return formatLocal(dateTime, u"d MMM yyyy HH:mm"_s);
}

QString formatTanggalJamKoma(const QDateTime &dateTime)
{
    return formatLocal(dateTime, u"d MMM yyyy, HH:mm"_s);
}

QString formatInvoiceStamp(const QDateTime &dateTime)
{
    return formatLocal(dateTime, u"yyyyMMdd-HHmmss"_s);
}

QString formatDataSize(qint64 bytes)
{
    return indonesianLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace warmika
