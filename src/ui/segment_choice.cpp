/*
 * Keeps a row of checkable buttons, one index and the Tab order in step. Clicks, arrow keys and
 * callers all go through setIndex(), which checks the button, moves the Tab stop and reports a
 * change. The button group unchecks the previous button.
 */
#include "ui/segment_choice.h"

#include "ui/app_theme.h"
#include "ui/material_icon.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace warmika {

SegmentChoice::SegmentChoice(const QList<Segment> &segments, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const Segment &segment = segments.at(i);
        auto *button = new QPushButton(segment.label, this);
        button->setObjectName(segment.objectName);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        if (!segment.iconName.isEmpty())
            button->setIcon(
                MaterialIcon::icon(segment.iconName, AppTheme::color(AppTheme::kNavy), 20));
        button->setProperty("look", u"segment"_s);
        // A lone segment is marked "first" only, as the tests run in this order.
        if (i == 0)
            button->setProperty("edge", u"first"_s);
        else if (i == segments.size() - 1)
            button->setProperty("edge", u"last"_s);
        group->addButton(button);
        row->addWidget(button, 1);
        connect(button, &QPushButton::clicked, this, [this, i] { setIndex(int(i)); });
        button->installEventFilter(this);
        m_buttons.append(button);
    }
    // Checked directly, not through setIndex(): m_index is already 0 and nothing has changed.
    if (!m_buttons.isEmpty())
        m_buttons.constFirst()->setChecked(true);
    // Tab stops once, on the chosen segment; the arrows move within.
    for (qsizetype i = 1; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setFocusPolicy(Qt::ClickFocus);
}

// An index out of range is ignored. Choosing the current one again restores its check and Tab stop
// but emits nothing.
void SegmentChoice::setIndex(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    m_buttons.at(index)->setChecked(true);
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setFocusPolicy(i == index ? Qt::StrongFocus : Qt::ClickFocus);
    if (m_index == index)
        return;
    // Stored before the signal, so a slot that asks index() gets the new value.
    m_index = index;
    Q_EMIT changed(index);
}

bool SegmentChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // At either end setIndex() refuses the step and m_index stays, so the focus remains on
            // the end segment. The filter sits on the buttons alone, so m_buttons is not empty
            // here.
            setIndex(m_index + (key == Qt::Key_Right ? 1 : -1));
            m_buttons.at(m_index)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace warmika
