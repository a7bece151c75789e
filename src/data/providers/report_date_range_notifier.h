#pragma once

#include "core/date_range.h"

#include <QObject>

#include <optional>

namespace warmika {

// The date range the sales reports share. It starts as today, fixed when first
// read, and keeps the owner's last choice until the program ends, even past
// midnight.
class ReportDateRangeNotifier : public QObject
{
    Q_OBJECT

public:
    explicit ReportDateRangeNotifier(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    DateRange value();
    void setRange(const DateRange &range);

Q_SIGNALS:
    void changed(const warmika::DateRange &range);

private:
    std::optional<DateRange> m_range;
};

} // namespace warmika
