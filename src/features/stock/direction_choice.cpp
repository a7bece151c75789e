/*
 * Joins two checkable buttons into one exclusive switch with a flag beside them. Clicks, arrow
 * keys and callers all go through setSubtract(), which alone changes the flag and emits changed()
 * when the value differs.
 */
#include "features/stock/direction_choice.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

QPushButton *segment(const QString &objectName, const QString &icon, const QString &label,
                     const QString &edge, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(MaterialIcon::icon(icon, AppTheme::color(AppTheme::kNavy), 20));
    button->setProperty("look", u"segment"_s);
    button->setProperty("edge", edge);
    return button;
}

} // namespace

DirectionChoice::DirectionChoice(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"directionChoice"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_add = segment(u"directionAdd"_s, u"add"_s, u"Tambah"_s, u"first"_s, this);
    m_sub = segment(u"directionSubtract"_s, u"remove"_s, u"Kurang"_s, u"last"_s, this);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_add);
    group->addButton(m_sub);
    // Matches the flag's initial false. It runs before the connections exist, so building the
    // widget emits nothing.
    m_add->setChecked(true);
    row->addWidget(m_add, 1);
    row->addWidget(m_sub, 1);
    // clicked is not emitted by setChecked(), so setSubtract() can check a button without being
    // called again from here.
    connect(m_add, &QPushButton::clicked, this, [this] { setSubtract(false); });
    connect(m_sub, &QPushButton::clicked, this, [this] { setSubtract(true); });
    m_add->installEventFilter(this);
    m_sub->installEventFilter(this);
}

void DirectionChoice::setSubtract(bool subtract)
{
    (subtract ? m_sub : m_add)->setChecked(true);
    // A click has already checked the button, so the flag tells whether the choice is new.
    // Pressing the chosen segment again emits nothing.
    if (m_subtract == subtract)
        return;
    m_subtract = subtract;
    Q_EMIT changed(subtract);
}

bool DirectionChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // Each key names a side instead of toggling: Right on "Kurang" stays there, and is
            // still consumed.
            setSubtract(key == Qt::Key_Right);
            (m_subtract ? m_sub : m_add)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
