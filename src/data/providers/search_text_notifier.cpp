/*
 * Emits changed only for a text that differs from the stored one, which is already replaced by
 * then.
 */
#include "data/providers/search_text_notifier.h"

namespace warmika {

std::optional<QString> SearchTextNotifier::activeSearch() const
{
    if (m_text.isEmpty())
        return std::nullopt;
    return m_text;
}

void SearchTextNotifier::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed(m_text);
}

} // namespace warmika
