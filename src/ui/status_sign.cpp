/*
 * Stores the sign's three values together and emits changed() once per real difference; repeating
 * the same values stays silent.
 */
#include "ui/status_sign.h"

namespace warmika {

void StatusSign::set(const QString &iconName, const QString &text, bool needsAttention)
{
    if (iconName == m_iconName && text == m_text && needsAttention == m_attention)
        return;
    m_iconName = iconName;
    m_text = text;
    m_attention = needsAttention;
    Q_EMIT changed();
}

} // namespace warmika
