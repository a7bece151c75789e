/*
 * Turns a click on one of four chips into a UTC range on the shared ReportDateRangeNotifier. Three
 * chips set a range counted in days; the fourth opens a calendar dialog, whose answer arrives
 * through a future and goes on to chooseDays(). The widget keeps no range of its own and reads the
 * notifier just to open the calendar on the current one.
 */
#include "features/reports/date_range_selector.h"

#include "core/date_range.h"
#include "core/guarded_future.h"
#include "data/providers/report_date_range_notifier.h"
#include "ui/app_theme.h"
#include "ui/date_range_dialog.h"
#include "ui/flow_layout.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace warmika {

DateRangeSelector::DateRangeSelector(ReportDateRangeNotifier &range, Navigator &navigator,
                                     QWidget *parent)
    : QWidget(parent)
    , m_range(range)
    , m_navigator(navigator)
{
    setObjectName(u"dateRangeSelector"_s);
    auto *flow = new FlowLayout(this, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Chips join the layout and m_chips in the order they are added, which also decides the chip
    // that takes the focus below.
    const auto addChip = [this, flow](const QString &objectName, const QString &label,
                                      std::function<void()> choose) {
        auto *chip = new QPushButton(label, this);
        chip->setObjectName(objectName);
        chip->setProperty("chip", true);
        chip->setAccessibleName(label);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::StrongFocus);
        connect(chip, &QPushButton::clicked, this, std::move(choose));
        flow->addWidget(chip);
        m_chips.append(chip);
        return chip;
    };
    const auto lastDays = [this](int days) {
        // The range is worked out at each click, not when the chip is made, so a screen left open
        // past midnight does not reuse an old one.
        return [this, days] { m_range.setRange(lastNDaysRangeUtc(days)); };
    };
    addChip(u"rangeToday"_s, u"Hari Ini"_s, lastDays(1));
    addChip(u"rangeWeek"_s, u"7 Hari"_s, lastDays(7));
    addChip(u"rangeMonth"_s, u"30 Hari"_s, lastDays(30));
    QPushButton *pick = addChip(u"rangePick"_s, u"Pilih Tanggal"_s, [this] { pickDates(); });
    pick->setIcon(
        MaterialIcon::icon(u"calendar_today"_s, AppTheme::color(AppTheme::kOnSurfaceVariant), 18));
    pick->setIconSize(QSize(18, 18));
    // Focus given to the selector goes to "Hari Ini", so this has to follow the addChip calls.
    setFocusProxy(m_chips.constFirst());
}

QPushButton *DateRangeSelector::chip(const QString &label) const
{
    // Compares with the accessible name, which addChip sets to the label; a label no chip has
    // gives nullptr.
    for (QPushButton *chip : m_chips) {
        if (chip->accessibleName() == label)
            return chip;
    }
    return nullptr;
}

QDate DateRangeSelector::firstSelectableDay(QDate today)
{
    // Any day in 2025 gives 1 January 2023.
    return QDate(today.year() - 2, 1, 1);
}

void DateRangeSelector::chooseDays(QDate first, QDate last)
{
    m_range.setRange(localDaysRangeUtc(first, last));
}

void DateRangeSelector::pickDates()
{
    const QDate today = QDate::currentDate();
    // The calendar opens on the range chosen now, when it lies in its days.
    const DateRange current = m_range.value();
    // The end is taken as exclusive: a range ending at local midnight on 8 May should show 7 May
    // as its last day, so one second comes off before the date is read.
    const DateRangeChoice shown{current.start.toLocalTime().date(),
                                current.end.toLocalTime().addSecs(-1).date()};
    auto *dialog = new DateRangeDialog(firstSelectableDay(today), today, shown);
    guarded::then(m_navigator.showDialog<DateRangeChoice>(dialog), this,
                  [this](const std::optional<DateRangeChoice> &choice) {
                      if (choice) // "Batal" or Esc leaves the range as it was
                          chooseDays(choice->first, choice->last);
                  });
}

} // namespace warmika
