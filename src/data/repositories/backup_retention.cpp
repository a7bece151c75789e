#include "data/repositories/backup_retention.h"

#include <QSet>

#include <algorithm>

namespace warmika {

QList<BackupEntry> BackupRetention::toRemove(const QList<BackupEntry> &entries)
{
    QList<BackupEntry> daily;
    for (const BackupEntry &entry : entries) {
        if (entry.kind == BackupEntry::Kind::Daily)
            daily.append(entry);
    }
    // Newest day first; one file per day by its name.
    std::sort(daily.begin(), daily.end(),
              [](const BackupEntry &a, const BackupEntry &b) { return a.day > b.day; });

    QSet<QDate> kept;
    for (qsizetype i = 0; i < daily.size() && i < kDailyCopies; ++i)
        kept.insert(daily.at(i).day);
    // Walking from the newest, the last day seen of a month is its first copy.
    QList<QDate> firstOfMonth;
    for (const BackupEntry &entry : std::as_const(daily)) {
        const QDate month(entry.day.year(), entry.day.month(), 1);
        if (!firstOfMonth.isEmpty() &&
            QDate(firstOfMonth.last().year(), firstOfMonth.last().month(), 1) == month) {
            firstOfMonth.last() = entry.day;
        } else {
            firstOfMonth.append(entry.day);
        }
    }
    for (qsizetype i = 0; i < firstOfMonth.size() && i < kMonthlyCopies; ++i)
        kept.insert(firstOfMonth.at(i));

    QList<BackupEntry> remove;
    for (const BackupEntry &entry : std::as_const(daily)) {
        if (!kept.contains(entry.day))
            remove.append(entry);
    }
    return remove;
}

} // namespace warmika
