#pragma once

#include <QString>

namespace warmika {

// One row of a RowListView: an icon, a title with an optional line under it,
// and a figure at the right (in the error colour when it is a warning, such as
// money owed).
struct ListRow
{
    QString key;
    QString iconName;
    QString title;
    QString subtitle;
    QString trailing;
    bool trailingAlert = false;

    bool operator==(const ListRow &) const = default;
};

} // namespace warmika
