#pragma once

#include "data/db/app_database.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace warmika::test {

// A real database file in a fresh temporary documents directory.
struct TempDatabase
{
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;

    TempDatabase()
    {
        const QString path = dir.path();
        db = std::make_unique<AppDatabase>([path] { return path; });
    }

    QString filePath() const { return QDir(dir.path()).filePath(AppDatabase::kFileName); }
    AppDatabase &operator*() { return *db; }
    AppDatabase *operator->() { return db.get(); }
};

} // namespace warmika::test
