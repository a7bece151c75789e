#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace warmika {

// One finished backup in the backup folder. Its name says what it is: the
// day's copy "warmika-2024-08-05.sqlite" (one per day; a later backup of the
// day replaces it), or the copy made just before a restore
// "warmika-2024-08-05-140312-sebelum-pulihkan.sqlite". A file being written
// has another name (ending in ".part") and is never one of these.
struct BackupEntry
{
    enum class Kind { Daily, BeforeRestore };

    QString path{};
    // The day in its name (local time).
    QDate day{};
    // When it was finished: the file's modification time, local.
    QDateTime writtenAt{};
    qint64 size = 0;
    Kind kind = Kind::Daily;

    bool operator==(const BackupEntry &) const = default;

    QString fileName() const;

    static QString dailyFileName(QDate day);
    static QString beforeRestoreFileName(const QDateTime &localTime);
    // What a file name says, with only `day` and `kind` filled in; nothing
    // for a name that is not a finished backup's.
    static std::optional<BackupEntry> fromFileName(const QString &name);
    // The entry of an existing file, from its name and the file itself.
    static std::optional<BackupEntry> fromFile(const QString &path);
};

} // namespace warmika
