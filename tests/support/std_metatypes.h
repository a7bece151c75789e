#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// Standard types that tests put in QTest data tables, QCOMPARE or QVariant.
// Declared once, here, before any test uses them: a declaration after the first
// use compiles in a Debug build only.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
