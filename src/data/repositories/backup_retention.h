#pragma once

#include "data/repositories/backup_entry.h"

#include <QList>

namespace warmika {

// Which daily backups to keep: the 14 newest, and the first of each of the 12
// newest months that have one, so a mistake noticed weeks later can still be
// undone. It counts copies, not days since today: a wrong clock or a shop
// closed for a season never makes every copy look old. Copies made before a
// restore are the owner's way back and are never removed.
class BackupRetention
{
public:
    static constexpr int kDailyCopies = 14;
    static constexpr int kMonthlyCopies = 12;

    // The entries to remove, from a folder's entries in any order.
    static QList<BackupEntry> toRemove(const QList<BackupEntry> &entries);
};

} // namespace warmika
