/*
 * Lets the user pick a first and a last day and hands the pair back through the navigator that
 * shows the dialog. The two fields are tied together so that the range stays in order: the first
 * day sets the lower limit of the last. An event filter on the fields and on their calendar popups
 * adds a key that opens the calendar and moves each popup into place as it shows.
 */
#include "ui/date_range_dialog.h"

#include "core/formatters.h"
#include "ui/app_theme.h"
#include "ui/dialog_card.h"
#include "ui/form_field.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// Builds one date field, limited to minimum..maximum. The limits are set before the value, so a
// value outside them would be adjusted by the field.
QDateEdit *dateField(const QString &objectName, const QString &label, QDate minimum, QDate maximum,
                     QDate value, QWidget *parent)
{
    auto *field = new QDateEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setLocale(indonesianLocale());
    field->setDisplayFormat(u"d MMMM yyyy"_s);
    field->setCalendarPopup(true);
    field->setDateRange(minimum, maximum);
    field->setDate(value);
    field->setMinimumWidth(220);
    // A calendar sign where the arrow was: a click there or Alt+Down opens
    // the calendar.
    auto *sign = MaterialIcon::label(u"calendar_today"_s, 20,
                                     AppTheme::color(AppTheme::kOnSurfaceVariant), field);
    // Clicks pass through the icon to the field's drop-down area underneath.
    sign->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 12, 0);
    row->addStretch(1);
    row->addWidget(sign, 0, Qt::AlignVCenter);
    return field;
}

} // namespace

DateRangeDialog::DateRangeDialog(QDate minimum, QDate maximum, DateRangeChoice initial,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"dateRangeDialog"_s);
    // The calendar's arrow without a frame of its own, as on the drop-downs.
    setStyleSheet(u"QDateEdit::drop-down { border: none; width: 44px; }"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new DialogCard(u"Pilih Tanggal"_s, this);
    card->setTitleIcon(u"date_range"_s);
    layout->addWidget(card);

    // Needs minimum <= maximum. The last day is clamped against the already clamped first: with
    // limits 1 to 31 March, a choice of 20 to 10 March becomes 20 to 20 March.
    const QDate first = std::clamp(initial.first, minimum, maximum);
    const QDate last = std::clamp(initial.last, first, maximum);
    m_first = dateField(u"rangeFirst"_s, u"Dari tanggal"_s, minimum, maximum, first, card);
    // Starts with `first` as its minimum, because the connection below acts only on later changes.
    m_last = dateField(u"rangeLast"_s, u"Sampai tanggal"_s, first, maximum, last, card);
    card->body()->setSpacing(12);
    auto *firstField = new FormField(u"Dari tanggal"_s, m_first, card);
    firstField->setHelperText(u"Alt+↓ membuka kalender"_s);
    card->body()->addWidget(firstField);
    card->body()->addWidget(new FormField(u"Sampai tanggal"_s, m_last, card));
    // The last day follows the first: it can never be chosen before it.
    connect(m_first, &QDateEdit::dateChanged, m_last,
            [this](QDate date) { m_last->setMinimumDate(date); });

    m_cancel = card->addButton(u"Batal"_s, DialogCard::Role::Cancel);
    m_cancel->setObjectName(u"rangeCancel"_s);
    m_choose = card->addButton(u"Pilih"_s, DialogCard::Role::Action);
    m_choose->setObjectName(u"rangeChoose"_s);
    // Closes without passing a range. Both buttons do nothing when the dialog is not inside a
    // navigator.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(this);
    });
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->finish(this, choice());
    });
    // The popup is a window of its own, so it needs the filter as well as the field.
    for (QDateEdit *field : {m_first, m_last}) {
        field->installEventFilter(this);
        // The calendar opens inside the dialog, not over its edge.
        if (QCalendarWidget *calendar = field->calendarWidget())
            calendar->window()->installEventFilter(this);
    }
    setTabOrder(m_first, m_last);
    setTabOrder(m_last, m_cancel);
    setTabOrder(m_cancel, m_choose);
    m_first->setFocus();
}

// Shifts the popup sideways to stay within the dialog's panel, then flips it above its field if it
// would run past the window's bottom edge. A popup wider than the panel is centred on it instead.
void DateRangeDialog::placeCalendar(QWidget *popup) const
{
    // The dialog's white panel, or the dialog itself outside a navigator.
    const QWidget *frame = this;
    for (const QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (up->objectName() == u"overlayPanel"_s) {
            frame = up;
            break;
        }
    }
    // Both rectangles are in screen coordinates, as is the geometry of a popup window.
    // QRect::right() is left + width - 1, hence the + 1 in the clamp: a panel from 100 to 599 lets
    // a popup 300 wide start at 300 at most.
    const QRect inside(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    const QRect window(this->window()->mapToGlobal(QPoint(0, 0)), this->window()->size());
    QRect at = popup->geometry();
    if (at.width() <= inside.width())
        at.moveLeft(std::clamp(at.left(), inside.left(), inside.right() - at.width() + 1));
    else
        at.moveLeft(inside.left() + (inside.width() - at.width()) / 2);
    // Below its field when there is room in the window, else above it.
    if (at.bottom() > window.bottom()) {
        // The popup does not say whose it is, so it is compared with the first field's calendar
        // window.
        const auto *field = qobject_cast<const QDateEdit *>(
            m_first->calendarWidget()->window() == popup ? m_first : m_last);
        const int fieldTop = field->mapToGlobal(QPoint(0, 0)).y();
        // With the field at 500 and a popup 300 high, the top becomes 200. It never goes above the
        // window's top, even if the popup then covers the field.
        at.moveTop(std::max(window.top(), fieldTop - at.height()));
    }
    popup->setGeometry(at);
}

bool DateRangeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The fields send Show events here too; isWindow lets only the popups through.
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow()) {
        placeCalendar(static_cast<QWidget *>(watched));
        return false;
    }
    auto *field = qobject_cast<QDateEdit *>(watched);
    if (field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Alt+Down, as on a drop-down (F4 belongs to the counter's held carts).
        const bool open = key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier;
        if (open) {
            // The date field opens its calendar only from a click on its arrow:
            // the keys give it that click.
            const QPointF arrow(field->width() - 20, field->height() / 2.0);
            // The point must fall in the 44 pixel drop-down set in the style sheet: in a field 220
            // wide, x is 200 and the arrow area begins at 176.
            QMouseEvent press(QEvent::MouseButtonPress, arrow, field->mapToGlobal(arrow),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &press);
            // Taken here, so the Down key does not also reach the field and change the date.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

DateRangeChoice DateRangeDialog::choice() const
{
    // Keeps last >= first in the result whatever the fields hold.
    return {m_first->date(), std::max(m_last->date(), m_first->date())};
}

} // namespace warmika
