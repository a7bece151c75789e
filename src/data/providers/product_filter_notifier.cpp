/*
 * Holds the search text and category of one list and emits changed only when a setter alters a
 * value. The value is stored first, because listeners read it back through the getters.
 */
#include "data/providers/product_filter_notifier.h"

namespace warmika {

std::optional<QString> ProductFilterNotifier::activeSearch() const
{
    if (m_searchQuery.isEmpty())
        return std::nullopt;
    return m_searchQuery;
}

void ProductFilterNotifier::setSearchQuery(const QString &text)
{
    if (text == m_searchQuery)
        return;
    m_searchQuery = text;
    Q_EMIT changed();
}

void ProductFilterNotifier::setCategoryId(const std::optional<QString> &categoryId)
{
    if (categoryId == m_categoryId)
        return;
    m_categoryId = categoryId;
    Q_EMIT changed();
}

} // namespace warmika
