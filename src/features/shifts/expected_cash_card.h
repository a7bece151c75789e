#pragma once

#include "data/repositories/shift_report.h"

#include <QFrame>

class QVBoxLayout;

namespace warmika {

// The closing's breakdown: whose shift, since when, then the expected cash
// term by term with its total, and what was taken that is not in the drawer.
class ExpectedCashCard : public QFrame
{
    Q_OBJECT

public:
    explicit ExpectedCashCard(QWidget *parent = nullptr);

    void setReport(const ShiftReport &report);

private:
    void addSection(const QString &title, const QList<ShiftReportLine> &lines);

    QVBoxLayout *m_column = nullptr;
};

} // namespace warmika
