/*
 * Settings and id helpers that work on the connection of the calling job. The device id is an
 * ordinary setting, so it goes through the same read and write as the others. The SELECT built
 * here has no condition; callers append their own.
 */
#include "data/repositories/repository_support.h"

#include "core/ids.h"
#include "data/db/tables/setting_keys.h"
#include "data/db/tables/settings_table.h"

using namespace Qt::StringLiterals;

namespace warmika {

std::optional<QString> readSetting(SQLite::Database &db, const QString &key)
{
    SQLite::Statement st(db, "SELECT \"value\" FROM \"settings\" WHERE \"key\" = ?");
    sql::bind(st, 1, key);
    if (st.executeStep())
        return readText(st, 0);
    return std::nullopt;
}

void writeSetting(SQLite::Database &db, const QString &key, const QString &value)
{
    sql::insertOrUpdate(db, SettingsTable::info(), SettingsCompanion{key, value}.toColumns());
}

QString deviceIdOn(SQLite::Database &db)
{
    // Read and, when missing, written in the one job, so two jobs cannot race.
    if (auto stored = readSetting(db, SettingKeys::kDeviceId))
        return *stored;
    const QString id = newId();
    writeSetting(db, SettingKeys::kDeviceId, id);
    return id;
}

QString selectFrom(const TableInfo &table)
{
    // The closing space lets a WHERE be appended directly, as readById does.
    return u"SELECT "_s + selectList(table) + u" FROM \""_s + QLatin1String(table.name) + u"\" "_s;
}

} // namespace warmika
