#pragma once

#include <QFrame>

#include <optional>

class QLabel;

namespace warmika {

class CashCountForm;
class ReportLineRow;

// The count at the closing: the cash counted, by total or note by note, and
// beside it what should be there and the difference ("Lebih", "Kurang",
// "Pas") as it is typed.
class ClosingCountCard : public QFrame
{
    Q_OBJECT

public:
    explicit ClosingCountCard(QWidget *parent = nullptr);

    CashCountForm *form() const { return m_form; }
    void setExpected(qint64 expected);
    // The difference as shown now, when the count can be read.
    std::optional<qint64> difference() const;

private:
    void update();

    CashCountForm *m_form = nullptr;
    ReportLineRow *m_expected = nullptr;
    ReportLineRow *m_counted = nullptr;
    ReportLineRow *m_difference = nullptr;
    std::optional<qint64> m_expectedCash;
};

} // namespace warmika
