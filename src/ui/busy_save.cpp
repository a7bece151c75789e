/*
 * Swaps the button's label and enabled state around a write, with one flag that makes repeated
 * calls to begin or end harmless.
 */
#include "ui/busy_save.h"

#include "ui/action_button.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

namespace warmika {

BusySave::BusySave(QAbstractButton *button, QObject *parent)
    : QObject(parent)
    , m_button(button)
{
}

void BusySave::begin()
{
    // A second begin would otherwise store the busy text as the label to restore.
    if (m_saving)
        return;
    m_saving = true;
    auto *action = qobject_cast<ActionButton *>(m_button);
    m_label = action ? action->label() : m_button->text();
    setLabel(u"Menyimpan…"_s);
    m_button->setEnabled(false);
    Q_EMIT savingChanged(true);
}

void BusySave::end()
{
    if (!m_saving)
        return;
    m_saving = false;
    setLabel(m_label);
    m_button->setEnabled(true);
    // Sent last, so a listener's own enabled state overrides the one set above.
    Q_EMIT savingChanged(false);
}

void BusySave::setLabel(const QString &label)
{
    if (auto *action = qobject_cast<ActionButton *>(m_button))
        action->setLabel(label);
    else
        m_button->setText(label);
}

} // namespace warmika
