#pragma once

#include <QDate>
#include <QWidget>

class QPushButton;

namespace warmika {

class Navigator;
class ReportDateRangeNotifier;

// The four chips above the sales summary and the best sellers: "Hari Ini",
// "7 Hari", "30 Hari" and "Pilih Tanggal" (a calendar dialog). They set the
// range the two reports share, which stays chosen until the program ends; they
// do not show which range is active. Tab reaches each chip, Enter or Space
// chooses it.
class DateRangeSelector : public QWidget
{
    Q_OBJECT

public:
    DateRangeSelector(ReportDateRangeNotifier &range, Navigator &navigator,
                      QWidget *parent = nullptr);

    QList<QPushButton *> chips() const { return m_chips; }
    QPushButton *chip(const QString &label) const;

    // The days the calendar offers: from 1 January two years back to today.
    static QDate firstSelectableDay(QDate today);

    // Sets the range as the calendar's "Pilih" does.
    void chooseDays(QDate first, QDate last);
    void pickDates();

private:
    ReportDateRangeNotifier &m_range;
    Navigator &m_navigator;
    QList<QPushButton *> m_chips;
};

} // namespace warmika
