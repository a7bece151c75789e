#pragma once

#include <QDate>
#include <QWidget>

class QDateEdit;
class QPushButton;

namespace warmika {

class FormField;

// The first and last day of a range, both included.
struct DateRangeChoice
{
    QDate first;
    QDate last;

    bool operator==(const DateRangeChoice &) const = default;
};

// "Pilih Tanggal": two date fields, from and until, each with a calendar
// (Alt+Down or a click on its sign opens it; digits and the arrow keys work
// in the field). Only days from `minimum` to `maximum` can be chosen, and the last
// day never lies before the first. "Pilih" (Enter) closes it with the choice,
// "Batal" or Esc with nothing.
//
//     auto *dialog = new DateRangeDialog(min, today, current);
//     guarded::then(navigator.showDialog<DateRangeChoice>(dialog), this, ...);
class DateRangeDialog : public QWidget
{
    Q_OBJECT

public:
    DateRangeDialog(QDate minimum, QDate maximum, DateRangeChoice initial,
                    QWidget *parent = nullptr);

    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *cancelButton() const { return m_cancel; }
    DateRangeChoice choice() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeCalendar(QWidget *popup) const;

    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace warmika
