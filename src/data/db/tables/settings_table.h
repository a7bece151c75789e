#pragma once

#include "data/db/tables/table_support.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

namespace warmika {

// One row of "settings".
struct Setting
{
    QString key;
    QString value;

    bool operator==(const Setting &) const = default;

    // Reads the columns in creation order, starting at column `first`.
    static Setting fromRow(SQLite::Statement &s, int first = 0);
};

// A partial row of "settings" for inserts and updates: absent fields are left
// to the column default on insert and unchanged on update.
struct SettingsCompanion
{
    Value<QString> key;
    Value<QString> value;

    bool operator==(const SettingsCompanion &) const = default;
    ColumnValues toColumns() const;
};

// Stored settings by key: what a record of settings is read from and written as.
using SettingValues = QMap<QString, QString>;

namespace SettingsTable {
inline constexpr const char *kName = "settings";
const TableInfo &info();
} // namespace SettingsTable

} // namespace warmika
