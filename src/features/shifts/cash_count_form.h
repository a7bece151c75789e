#pragma once

#include "data/repositories/cash_count.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace warmika {

class AmountField;
class SegmentChoice;

// The cash in the drawer, typed as one total ("Jumlah") or counted note by
// note and coin by coin ("Hitung uang", Rp 100.000 down to Rp 100, Up and
// Down between the rows). The total of a count shows under it as it is typed.
class CashCountForm : public QWidget
{
    Q_OBJECT

public:
    explicit CashCountForm(const QString &name, QWidget *parent = nullptr);

    bool isCounting() const;
    void setCounting(bool counting);
    // The cash as typed: the total, or the count's sum; none when it does not
    // fit the money range.
    std::optional<qint64> amount() const;
    // The pieces, when counted.
    std::optional<CashCount> count() const;
    // Nothing typed yet.
    bool isEmpty() const;

    QLineEdit *piecesField(qint64 denomination) const;
    // Where the typing starts: the total, or the first row of the count.
    QWidget *firstInput() const;

Q_SIGNALS:
    void changed();

private:
    QWidget *makeCountPage(const QString &name);
    void updateSum();

    SegmentChoice *m_how = nullptr;
    QStackedWidget *m_pages = nullptr;
    AmountField *m_total = nullptr;
    QList<QLineEdit *> m_pieces;
    QLabel *m_sum = nullptr;
};

} // namespace warmika
