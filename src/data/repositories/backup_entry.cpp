/*
 * Builds the names of backup files and reads them back, so the two directions must change
 * together. A file becomes an entry only when its name parses first; its path, time and size are
 * then taken from the disk.
 */
#include "data/repositories/backup_entry.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace warmika {

QString BackupEntry::fileName() const
{
    return QFileInfo(path).fileName();
}

QString BackupEntry::dailyFileName(QDate day)
{
    return u"warmika-"_s + day.toString(u"yyyy-MM-dd"_s) + u".sqlite"_s;
}

QString BackupEntry::beforeRestoreFileName(const QDateTime &localTime)
{
    // The time down to the second keeps copies from several restores on one day apart.
    return u"warmika-"_s + localTime.toString(u"yyyy-MM-dd-HHmmss"_s) +
           u"-sebelum-pulihkan.sqlite"_s;
}

std::optional<BackupEntry> BackupEntry::fromFileName(const QString &name)
{
    static const QRegularExpression pattern(
        uR"(^warmika-(\d{4}-\d{2}-\d{2})(-\d{6}-sebelum-pulihkan)?\.sqlite$)"_s);
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(match.captured(1), u"yyyy-MM-dd"_s);
    // The pattern checks digits only: 2024-02-31 matches it but is no date.
    if (!day.isValid())
        return std::nullopt;
    BackupEntry entry;
    entry.day = day;
    entry.kind = match.capturedLength(2) > 0 ? Kind::BeforeRestore : Kind::Daily;
    return entry;
}

std::optional<BackupEntry> BackupEntry::fromFile(const QString &path)
{
    const QFileInfo info(path);
    std::optional<BackupEntry> entry = fromFileName(info.fileName());
    // A folder named like a backup is turned away here.
    if (!entry || !info.isFile())
        return std::nullopt;
    entry->path = info.absoluteFilePath();
    entry->writtenAt = info.lastModified();
    entry->size = info.size();
    return entry;
}

} // namespace warmika
